// Log: one line per message on standard error (and in the log file when one is set).
// The game writes no log during play; start-up, profile repairs and failures do.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    static void Write(Level level, std::string_view message);

    /// Also append every line to this file ("" stops it). Lines already written are not copied.
    static void SetFile(const std::string& path);
    /// Silences standard error (tests that expect failures); the file still receives the lines.
    static void SetQuiet(bool quiet);
};

} // namespace platform
