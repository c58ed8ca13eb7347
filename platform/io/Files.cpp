// Files: POSIX reads and atomic replacement (temporary file, fsync, rename, fsync of the folder).
#include "platform/io/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads whole files and replaces them atomically on raw POSIX descriptors, and wraps a few
// std::filesystem calls in their error_code forms so that failures come back as values.
// WriteAtomic fills a temporary sibling, syncs it, renames it over the target and syncs the
// folder; CopyAtomic feeds it what ReadAll returned.
std::string Reason(int error) {
    return std::strerror(error);
}

/// Closes a descriptor when the scope ends.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// One write may take fewer bytes than asked: if 4 of 10 are taken, the next round sends the other
// 6. A call interrupted by a signal is repeated; on false, errno still holds the cause.
bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

/// Opens a new, uniquely named file next to `target`: ".<name>.tmp.<pid>.<n>". Its mode follows the umask
/// like any new file; the caller gives it the target's mode when there is one.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    // The pid separates processes and the atomic counter separates calls within one, so a clash
    // comes mainly from a leftover file.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / ("." + target.filename().string() + ".tmp." +
                                            std::to_string(::getpid()) + "." + std::to_string(counter++));
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another number. Other errors return at once with
        // errno intact for the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

Result<std::string> Files::ReadAll(const fs::path& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return Error{"cannot read " + path.string() + ": " + Reason(errno)};
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return Error{"cannot read " + path.string() + ": " + Reason(errno)};
    // A folder can be opened read-only, so it is refused here with a clear message before read
    // fails on it.
    if (S_ISDIR(info.st_mode)) return Error{"cannot read " + path.string() + ": it is a folder"};
    std::string bytes;
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // grew meanwhile is still read on.
    if (S_ISREG(info.st_mode)) bytes.reserve(std::size_t(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Error{"cannot read " + path.string() + ": " + Reason(errno)};
        }
        if (got == 0) break;
        bytes.append(buffer, std::size_t(got));
    }
    return bytes;
}

Status Files::WriteAtomic(const fs::path& path, std::string_view bytes) {
    // A bare name such as "a.txt" becomes "./a.txt", so that parent_path() names a folder that can
    // be opened and synced below.
    const fs::path target = path.has_parent_path() ? path : fs::path(".") / path;
    auto failure = [&](int error) { return Error{"cannot write " + path.string() + ": " + Reason(error)}; };
    if (!target.has_filename()) return failure(EISDIR);

    fs::path temporary;
    Descriptor file(CreateTemporary(target, temporary));
    if (file.fd < 0) return failure(errno);
    // The caller's errno is copied into the parameter before unlink runs, so the cleanup cannot
    // replace the reported reason.
    auto discard = [&](int error) {
        ::unlink(temporary.c_str());
        return failure(error);
    };
    // A file being replaced keeps its permissions (a key file stays private).
    struct stat existing {};
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type
    // bits.
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        if (::fchmod(file.fd, existing.st_mode & 07777) != 0) return discard(errno);
    if (!WriteFully(file.fd, bytes)) return discard(errno);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(file.fd) != 0) return discard(errno);
    int closed = ::close(file.fd);
    // Cleared even when close failed, so that the destructor does not close a number that may by
    // then belong to another file.
    file.fd = -1;
    if (closed != 0) return discard(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return discard(errno);

    // The rename lives in the folder: make it durable too.
    Descriptor folder(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new content is already in place here, so there is nothing to discard and the message
    // says "wrote".
    if (folder.fd < 0 || ::fsync(folder.fd) != 0)
        return Error{"wrote " + path.string() + " but could not make its folder durable: " + Reason(errno)};
    return {};
}

Status Files::CopyAtomic(const fs::path& from, const fs::path& to) {
    Result<std::string> bytes = ReadAll(from);
    if (!bytes) return Error{"cannot copy " + from.string() + " to " + to.string() + ": " + bytes.error()};
    return WriteAtomic(to, *bytes);
}

bool Files::Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool Files::IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

Status Files::CreateDirectories(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return Error{"cannot create the folder " + path.string() + ": " + error.message()};
    // Confirms that a folder is there now, in case the name was already taken by something else.
    if (!fs::is_directory(path, error))
        return Error{"cannot create the folder " + path.string() + ": something else is in the way"};
    return {};
}

Status Files::Remove(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    // A missing path shows in remove's return value, not in the error, so it counts as success.
    if (error) return Error{"cannot remove " + path.string() + ": " + error.message()};
    return {};
}

} // namespace platform
