// The user's settings file over the shipped defaults, then every setting read as the game reads it.
#include "fuzz/FuzzCommon.h"
#include "platform/os/Log.h"
#include "platform/os/Settings.h"

#include <filesystem>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = [] {
        const std::string config = zarn_fuzz::ScratchDirectory() + "/config";
        std::filesystem::create_directories(config + "/zarn");
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("ZARN_CONTENT_DIR", ZARN_SOURCE_DIR "/content", 1);
        platform::Log::SetQuiet(true);
        return config + "/zarn/settings.json";
    }();
    if (!zarn_fuzz::WriteWholeFile(file, zarn_fuzz::AsText(data, size))) zarn_fuzz::Fail("scratch file");
    const platform::Status status = platform::Settings::Load();
    if (!status) zarn_fuzz::Check(!status.error().empty(), "a refused settings file says why");
    // Whatever the file held, the settings keep every key with the defaults' type.
    (void)platform::Settings::GetString("webBaseAddress");
    (void)platform::Settings::GetString("clientKey");
    (void)platform::Settings::GetString("tutorialAddress");
    (void)platform::Settings::GetString("keyboardBindings");
    (void)platform::Settings::GetString("gamepadBindings");
    (void)platform::Settings::GetInt("windowWidth");
    (void)platform::Settings::GetInt("windowHeight");
    (void)platform::Settings::GetBool("fullscreen");
    (void)platform::Settings::GetBool("offline");
    return 0;
}
