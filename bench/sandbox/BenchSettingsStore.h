#pragma once
// The menus and the sandbox read and write the player's settings: a benchmark gives them a store of its
// own in a temporary folder, opened once for the whole run and removed at its end.
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace benchstore {

inline void OpenSettingsStore(const char* benchName) {
    static const bool opened = [benchName] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("zarn-" + std::string(benchName) + "-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        platform::Paths::SetDataDir(dir.string());
        std::atexit([] {
            platform::PlayerPrefs::Close();
            std::filesystem::remove_all(std::filesystem::path(platform::Paths::prefsFile()).parent_path());
        });
        return platform::PlayerPrefs::Open(platform::Paths::prefsFile()).ok();
    }();
    if (!opened) {
        std::fprintf(stderr, "the settings store could not be opened\n");
        std::exit(1);
    }
}

} // namespace benchstore
