// Environment: environment variables, home and executable folders, and the XDG and shipped-file rules.
#include "platform/os/Environment.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

// Unset and set-but-empty look the same to callers, which lets them treat "" as "use the next
// choice".
std::string Environment::Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string Environment::HomeDirectory() {
    std::string home = Get("HOME");
    if (!home.empty()) return home;
    // No HOME (a service, a stripped environment): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; 16384 bytes are used then. The strings in
    // `entry` point into this buffer, so the result is copied out before it goes.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving `found` null, so both are
    // checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] != '\0')
        return found->pw_dir;
    return "/";
}

std::string Environment::ExecutableDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().string();
}

std::string Environment::XdgDirectory(const char* xdgVariable, std::string_view fallback) {
    std::string base = Get(xdgVariable);
    // A relative XDG path is invalid and must be ignored.
    if (base.empty() || base.front() != '/') {
        // HOME=/home/ann/ with fallback ".local/share" gives "/home/ann/.local/share", and in the
        // end "/home/ann/.local/share/zarn".
        base = HomeDirectory();
        if (base.size() > 1 && base.back() == '/') base.pop_back();
        base += '/';
        base += fallback;
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/zarn";
}

std::string Environment::ShippedDirectory(const char* overrideVariable, std::string_view name,
                                          std::string_view inTree) {
    std::string chosen = Get(overrideVariable);
    // An override is taken as it stands, without checking that the folder exists; only the
    // installed folder is tested.
    if (chosen.empty()) {
        std::string exeDir = ExecutableDirectory();
        if (!exeDir.empty()) {
            std::filesystem::path installed = std::filesystem::path(exeDir) / ".." / "share" / "zarn" / name;
            std::error_code error;
            // An executable in /opt/game/bin gives "/opt/game/bin/../share/zarn/<name>", which
            // lexically_normal shortens to "/opt/game/share/zarn/<name>". The error_code overload
            // turns a failed lookup into "no such folder" instead of an exception.
            if (std::filesystem::is_directory(installed, error))
                chosen = installed.lexically_normal().string();
        }
    }
    if (chosen.empty()) chosen = std::string(ZARN_SOURCE_DIR) + "/" + std::string(inTree);
    while (chosen.size() > 1 && chosen.back() == '/')
        chosen.pop_back();
    return chosen;
}

} // namespace platform
