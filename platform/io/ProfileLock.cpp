#include "platform/io/ProfileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {
int lockFd = -1;
}

Status ProfileLock::Acquire(const std::string& folder, bool& inUse) {
    inUse = false;
    Release();
    const std::string file = folder + "/zarn.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int openError = errno;
    // A lock file this user may only read still locks (the store's own check then says what is read-only).
    bool readOnly = false;
    if (fd < 0 && (openError == EACCES || openError == EROFS || openError == EPERM)) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        readOnly = fd >= 0;
    }
    if (fd < 0) return Error{"cannot open " + file + ": " + std::strerror(openError)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        std::string holder;
        char text[32] = {};
        if (const ssize_t n = ::pread(fd, text, sizeof text - 1, 0); n > 0)
            holder = std::string(text, size_t(n));
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        ::close(fd);
        if (why == EWOULDBLOCK) {
            inUse = true;
            return Error{file + " is locked" + (holder.empty() ? "" : " by process " + holder)};
        }
        return Error{"cannot lock " + file + ": " + std::strerror(why)};
    }
    // The holder's process number, for the next copy's message; the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (!readOnly && ::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    lockFd = fd;
    return {};
}

void ProfileLock::Release() {
    if (lockFd < 0) return;
    ::close(lockFd);
    lockFd = -1;
}

} // namespace platform
