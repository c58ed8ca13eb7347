/*
 * Gives a fuzz process its own scratch folder, created on the first request and removed at normal
 * exit, and a file writer that reports failure.
 */
#include "fuzz/FuzzCommon.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zarn_fuzz {

std::string ScratchDirectory() {
    static const std::string directory = [] {
        const char* base = std::getenv("TMPDIR");
        std::filesystem::path path = std::filesystem::path(base && *base ? base : "/tmp") /
                                     ("zarn-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        // atexit takes a plain function, so the handler cannot capture the path and reads this
        // static. Being built before the registration, it outlives the handler's run.
        static const std::filesystem::path removeAtExit = path;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return path.string();
    }();
    return directory;
}

bool WriteWholeFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    return bool(out);
}

} // namespace zarn_fuzz
