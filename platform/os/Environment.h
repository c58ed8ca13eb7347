// Environment: the process's environment variables and the folders derived from them and from the executable.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Environment {
public:
    /// The variable's value; "" when unset.
    static std::string Get(const char* name);
    /// $HOME, else the password database's home of the current user, else "/".
    static std::string HomeDirectory();
    /// The folder of the running executable (from /proc/self/exe); "" when unknown.
    static std::string ExecutableDirectory();
    /// `$<xdgVariable>/zarn` when that variable holds an absolute path, else `~/<fallback>/zarn`.
    static std::string XdgDirectory(const char* xdgVariable, std::string_view fallback);
    /// A folder of files shipped with the game: `$<overrideVariable>` when set, else
    /// `<exe>/../share/zarn/<name>` when that folder exists (an installed game), else `<source
    /// tree>/<inTree>`.
    static std::string ShippedDirectory(const char* overrideVariable, std::string_view name,
                                        std::string_view inTree);
};

} // namespace platform
