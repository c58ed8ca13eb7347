// The user's settings file over the shipped defaults, then every setting read as the game reads it. The
// defaults are read from disk once; the input is handed over as the user file's text, the step Load()
// takes after reading both files.
#include "fuzz/FuzzCommon.h"
#include "platform/os/Log.h"
#include "platform/os/Settings.h"

#include <fstream>
#include <sstream>

namespace {

platform::SettingsTexts ShippedDefaults() {
    platform::SettingsTexts texts;
    texts.defaultsFile = ZARN_SOURCE_DIR "/content/settings.json";
    std::ifstream in(texts.defaultsFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) zarn_fuzz::Fail("the shipped defaults read");
    texts.defaults = text.str();
    texts.userFile = "config/zarn/settings.json";
    platform::Log::SetQuiet(true);
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::SettingsTexts texts = ShippedDefaults();
    texts.user = zarn_fuzz::AsText(data, size);
    const platform::Status status = platform::Settings::Load(texts);
    if (!status)
        zarn_fuzz::Check(status.error().find(texts.userFile) != std::string::npos,
                         "a refused settings file is named and says why");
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
