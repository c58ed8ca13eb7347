// Paths: the profile, shipped and configuration folders from the command line, XDG variables and the install.
#include "platform/io/Paths.h"

#include "platform/os/Environment.h"

#include <filesystem>

namespace platform {
namespace {
std::string dataDir; ///< from --data-dir, absolute; "" = the default
}

void Paths::SetDataDir(const std::string& dir) {
    if (dir.empty()) {
        dataDir.clear();
        return;
    }
    // Made absolute now, so that a later change of working folder does not move the profile.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    dataDir = error ? dir : absolute.lexically_normal().string();
    while (dataDir.size() > 1 && dataDir.back() == '/')
        dataDir.pop_back();
}

std::string Paths::persistentDataPath() {
    if (!dataDir.empty()) return dataDir;
    return Environment::XdgDirectory("XDG_DATA_HOME", ".local/share");
}

std::string Paths::streamingAssetsPath() {
    return Environment::ShippedDirectory("ZARN_STREAMING_ASSETS", "StreamingAssets",
                                         "assets/StreamingAssets");
}

std::string Paths::contentPath() {
    return Environment::ShippedDirectory("ZARN_CONTENT_DIR", "content", "content");
}

std::string Paths::configPath() {
    return Environment::XdgDirectory("XDG_CONFIG_HOME", ".config");
}

std::string Paths::prefsFile() {
    return persistentDataPath() + "/prefs.sqlite";
}

} // namespace platform
