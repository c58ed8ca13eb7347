// Settings: defaults < user file < ZARN_* environment, type checks, and errors that name the file or
// variable.
#include "platform/os/Settings.h"

#include "platform/os/Log.h"
#include "tests/platform/os/ScopedEnv.h"
#include "tests/platform/os/TempDir.h"

#include <fstream>
#include <sstream>
#include <gtest/gtest.h>

namespace {

using platform::Settings;

// Plants settings files and environment variables in a temporary setting, loads them, and checks
// the values, their reported sources and the layer blamed for a failure. Settings keeps its result
// in static state, so a test changes a file or variable first, calls Load, and only then reads the
// getters. This helper creates missing parent folders and replaces the old content; its stream
// closes at the end of the statement, so the text is on disk before the next Load.
void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << text;
}

/// Points the defaults and the user's config folder at a temporary folder and clears every ZARN_ setting.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.Set("ZARN_CONTENT_DIR", dir / "content");
        env.Set("XDG_CONFIG_HOME", dir / "config");
        // A variable set in the developer's shell would override both files and make the expected
        // values wrong.
        for (const char* name : {"ZARN_WEB_BASE_ADDRESS", "ZARN_CLIENT_KEY", "ZARN_TUTORIAL_ADDRESS",
                                 "ZARN_WINDOW_WIDTH", "ZARN_WINDOW_HEIGHT", "ZARN_FULLSCREEN"})
            env.Set(name, std::nullopt);
        Write(defaults, R"({"webBaseAddress": "http://127.0.0.1:8787", "clientKey": "",
                            "windowWidth": 1280, "windowHeight": 720, "fullscreen": false})");
        platform::Log::SetQuiet(true);
    }
    void TearDown() override { platform::Log::SetQuiet(false); }

    // Member order matters: the two paths below are built from dir, so it must come first.
    // Destruction runs in reverse, so the variables get their old values back before the folder is
    // removed.
    TempDir dir;
    ScopedEnv env;
    std::string defaults = dir / "content/settings.json";
    std::string userFile = dir / "config/zarn/settings.json";
};

TEST_F(SettingsTest, EnvironmentOverridesUserFileOverridesDefaults) {
    // No user file exists yet, which is not an error: the defaults alone are enough.
    ASSERT_TRUE(Settings::Load().ok());
    EXPECT_EQ(Settings::GetString("webBaseAddress"), "http://127.0.0.1:8787");
    EXPECT_EQ(Settings::GetInt("windowWidth"), 1280);
    EXPECT_FALSE(Settings::GetBool("fullscreen"));
    EXPECT_EQ(Settings::SourceOf("webBaseAddress"), defaults);
    EXPECT_EQ(Settings::lastFailure(), Settings::Layer::None);

    // windowHeight is left out on purpose. It must still come from the defaults, as 720, which
    // shows that layers merge key by key and not file by file.
    Write(userFile, R"({"webBaseAddress": "https://user.example", "windowWidth": 1920, "fullscreen": true,
                        "noSuchKey": 1})");
    ASSERT_TRUE(Settings::Load().ok()) << "an unknown user key is ignored, not an error";
    EXPECT_EQ(Settings::GetString("webBaseAddress"), "https://user.example");
    EXPECT_EQ(Settings::GetInt("windowWidth"), 1920);
    EXPECT_EQ(Settings::GetInt("windowHeight"), 720);
    EXPECT_TRUE(Settings::GetBool("fullscreen"));
    EXPECT_EQ(Settings::SourceOf("webBaseAddress"), userFile);
    EXPECT_EQ(Settings::SourceOf("windowHeight"), defaults);

    // Variables are text and are converted to the key's type: "-640" becomes the int -640, "Off"
    // becomes false despite its capital, and the client key keeps its spaces.
    env.Set("ZARN_WEB_BASE_ADDRESS", "https://env.example");
    env.Set("ZARN_WINDOW_WIDTH", "-640");
    env.Set("ZARN_FULLSCREEN", "Off");
    env.Set("ZARN_CLIENT_KEY", "k3y from env");
    ASSERT_TRUE(Settings::Load().ok());
    EXPECT_EQ(Settings::GetString("webBaseAddress"), "https://env.example");
    EXPECT_EQ(Settings::GetInt("windowWidth"), -640);
    EXPECT_FALSE(Settings::GetBool("fullscreen"));
    EXPECT_EQ(Settings::GetString("clientKey"), "k3y from env");
    EXPECT_EQ(Settings::GetInt("windowHeight"), 720);
    // Where each value came from, for the messages that name it.
    EXPECT_EQ(Settings::SourceOf("webBaseAddress"), "the environment variable ZARN_WEB_BASE_ADDRESS");
    EXPECT_EQ(Settings::SourceOf("windowHeight"), defaults);
    // A key that is not a known setting has an empty source, even though the user file mentions
    // it.
    EXPECT_EQ(Settings::SourceOf("noSuchKey"), "");
}

TEST_F(SettingsTest, BadInputIsAnErrorNamingItsSource) {
    struct Case {
        const char* what;
        std::string userText;         ///< "" = no user file
        const char *variable, *value; ///< nullptr = no variable
        std::string named;            ///< the message must contain this
    };
    // A file that cannot be parsed is named by its path, a value of the wrong type by its key, and
    // a bad variable by its own name. 4294967296 is 2^32, which would wrap to 0 if cut to 32 bits.
    // "720px" shows that a leading number is not enough, and the empty height that a variable set
    // to nothing is an error, not the same as unset.
    const Case cases[] = {
        {"malformed user file", R"({"windowWidth": 1920,)", nullptr, nullptr, userFile},
        {"user file not an object", "[1, 2]", nullptr, nullptr, userFile},
        {"string for an int", R"({"windowWidth": "1920"})", nullptr, nullptr, "windowWidth"},
        {"fraction for an int", R"({"windowWidth": 19.5})", nullptr, nullptr, "windowWidth"},
        {"int too big", R"({"windowWidth": 4294967296})", nullptr, nullptr, "windowWidth"},
        {"int for a bool", R"({"fullscreen": 1})", nullptr, nullptr, "fullscreen"},
        {"env int with text", "", "ZARN_WINDOW_HEIGHT", "720px", "ZARN_WINDOW_HEIGHT"},
        {"env int empty", "", "ZARN_WINDOW_HEIGHT", "", "ZARN_WINDOW_HEIGHT"},
        {"env int out of range", "", "ZARN_WINDOW_HEIGHT", "99999999999", "ZARN_WINDOW_HEIGHT"},
        {"env bool", "", "ZARN_FULLSCREEN", "maybe", "ZARN_FULLSCREEN"},
    };
    for (const Case& c : cases) {
        // Destroyed at the end of each pass, this unsets the case's variable again, so a bad value
        // cannot leak into the next case.
        ScopedEnv local;
        // Removing a file that is not there is no error, so the first pass needs no check.
        std::filesystem::remove(userFile);
        if (!c.userText.empty()) Write(userFile, c.userText);
        // The guard also protects the value: building a std::string from a null pointer is
        // undefined.
        if (c.variable) local.Set(c.variable, c.value);
        platform::Status status = Settings::Load();
        EXPECT_FALSE(status.ok()) << c.what;
        EXPECT_NE(status.error().find(c.named), std::string::npos) << c.what << ": " << status.error();
        // The player's own file or variable, not the installation, is at fault.
        EXPECT_EQ(Settings::lastFailure(), c.variable ? Settings::Layer::Environment : Settings::Layer::User)
            << c.what;
    }
}

TEST_F(SettingsTest, MissingOrMalformedDefaultsAreErrors) {
    std::filesystem::remove(defaults);
    platform::Status missing = Settings::Load();
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find(defaults), std::string::npos) << missing.error();
    EXPECT_EQ(Settings::lastFailure(), Settings::Layer::Defaults);

    // The file is valid JSON here; the array in place of an int is what fails, so the message has
    // to name the key.
    Write(defaults, R"({"windowWidth": [1280]})");
    platform::Status malformed = Settings::Load();
    EXPECT_FALSE(malformed.ok());
    EXPECT_NE(malformed.error().find("windowWidth"), std::string::npos) << malformed.error();
}

TEST_F(SettingsTest, TextsAlreadyReadLoadAsTheirFilesDo) {
    std::stringstream defaultsText;
    // Read once before the loop, since the passes below rewrite only the user file.
    defaultsText << std::ifstream(defaults).rdbuf();
    // One case without a user file, one that loads despite an unknown key, and three that fail:
    // broken JSON, a root that is not an object, and a wrong type.
    const char* const userTexts[] = {nullptr, R"({"windowWidth": 1920, "noSuchKey": 1})", R"({"windowWidth": 1920,)",
                                     "[1, 2]", R"({"fullscreen": 1})"};
    for (const char* userText : userTexts) {
        SCOPED_TRACE(userText ? userText : "no user file");
        std::filesystem::remove(userFile);
        if (userText) Write(userFile, userText);
        const platform::Status fromFiles = Settings::Load();
        // Saved now because the second Load works on the same static state. The comparison also
        // covers failed loads: both routes must leave the same width behind.
        const int width = Settings::GetInt("windowWidth");

        platform::SettingsTexts texts;
        texts.defaultsFile = defaults;
        texts.defaults = defaultsText.str();
        texts.userFile = userFile;
        // With no user file the field stays unset, which must act like the missing file in the
        // first load.
        if (userText) texts.user = std::string(userText);
        const platform::Status fromTexts = Settings::Load(texts);
        EXPECT_EQ(fromTexts.ok(), fromFiles.ok());
        EXPECT_EQ(fromTexts.error(), fromFiles.error());
        EXPECT_EQ(Settings::GetInt("windowWidth"), width);
    }
    // Only the path is filled in, not the text, which must be reported as a file that could not be
    // read.
    platform::SettingsTexts unread;
    unread.defaultsFile = defaults;
    EXPECT_EQ(Settings::Load(unread).error(), "cannot read the settings file " + defaults);
}

// Checks the real defaults file, so it does without the fixture, which would point the content
// folder at a temporary one. The literals here must be changed together with that file.
TEST(SettingsDefaults, ShippedFileHoldsEveryKeyWithItsTypeAndNoSecret) {
    ScopedEnv env;
    env.Set("ZARN_CONTENT_DIR", std::nullopt); // the source tree's content/
    // A folder that should not exist keeps the developer's own user file from overriding the
    // shipped values.
    env.Set("XDG_CONFIG_HOME", "/nonexistent-zarn-config");
    for (const char* name : {"ZARN_WEB_BASE_ADDRESS", "ZARN_CLIENT_KEY", "ZARN_TUTORIAL_ADDRESS",
                             "ZARN_WINDOW_WIDTH", "ZARN_WINDOW_HEIGHT", "ZARN_FULLSCREEN"})
        env.Set(name, std::nullopt);
    ASSERT_TRUE(Settings::Load().ok());
    EXPECT_EQ(Settings::GetString("webBaseAddress"), "http://127.0.0.1:8787");
    EXPECT_EQ(Settings::GetString("clientKey"), "") << "the client key is a secret: never shipped";
    EXPECT_EQ(Settings::GetString("tutorialAddress"), "");
    EXPECT_EQ(Settings::GetInt("windowWidth"), 1280);
    EXPECT_EQ(Settings::GetInt("windowHeight"), 720);
    EXPECT_FALSE(Settings::GetBool("fullscreen"));
}

} // namespace
