/*
 * Writes each message as a line to standard error and an optional append-mode file, with one mutex
 * guarding both targets and their settings, so lines from different threads do not mix and SetFile
 * cannot close the file during a write.
 */
#include "platform/os/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex logMutex;
std::FILE* logFile = nullptr;
bool quietStderr = false;

const char* LevelName(Log::Level level) {
    switch (level) {
    case Log::Level::Info:
        return "info";
    case Log::Level::Warning:
        return "warning";
    case Log::Level::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Write(Level level, std::string_view message) {
    std::lock_guard lock(logMutex);
    if (!quietStderr)
        std::fprintf(stderr, "zarn: %s: %.*s\n", LevelName(level), int(message.size()), message.data());
    if (logFile) {
        std::fprintf(logFile, "%s: %.*s\n", LevelName(level), int(message.size()), message.data());
        // Flushed per line so that the last messages survive a crash.
        std::fflush(logFile);
    }
}

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(logMutex);
    if (logFile) std::fclose(logFile);
    // If the file cannot be opened, logFile is null and Write skips it.
    logFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(logMutex);
    quietStderr = quiet;
}

} // namespace platform
