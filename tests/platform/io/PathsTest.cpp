// Paths: --data-dir, XDG variables and HOME precedence, and the shipped folders' overrides.
#include "platform/io/Paths.h"

#include "tests/platform/os/ScopedEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using platform::Paths;

TEST(Paths, ProfileAndConfigFoldersFollowDataDirThenXdgThenHome) {
    struct Case {
        const char* what;
        std::string dataDir;
        // The optional separates two states: nullopt leaves the variable unset, while an empty
        // string sets it to nothing. Both must lead to the HOME default.
        std::optional<std::string> xdgData, xdgConfig, home;
        std::string data, config;
    };
    // The data dir is used as given, while the XDG and HOME bases get "zarn" appended. It moves
    // only the data folder; the config folder still follows XDG in the first row. Trailing slashes
    // are dropped, so "/xdg/data/" gives "/xdg/data/zarn".
    const Case cases[] = {
        {"--data-dir wins", "/games/profile/", "/xdg/data", "/xdg/config", "/home/p", "/games/profile",
         "/xdg/config/zarn"},
        {"XDG", "", "/xdg/data/", "/xdg/config", "/home/p", "/xdg/data/zarn", "/xdg/config/zarn"},
        {"empty XDG is unset", "", "", "", "/home/p", "/home/p/.local/share/zarn", "/home/p/.config/zarn"},
        {"relative XDG is ignored", "", "rel/data", "rel", "/home/p/", "/home/p/.local/share/zarn",
         "/home/p/.config/zarn"},
        {"HOME", "", std::nullopt, std::nullopt, "/home/q", "/home/q/.local/share/zarn",
         "/home/q/.config/zarn"},
    };
    for (const Case& c : cases) {
        // Every case sets all three variables, so neither the machine's own environment nor the
        // previous case can decide a result.
        ScopedEnv env;
        env.Set("XDG_DATA_HOME", c.xdgData);
        env.Set("XDG_CONFIG_HOME", c.xdgConfig);
        env.Set("HOME", c.home);
        Paths::SetDataDir(c.dataDir);
        EXPECT_EQ(Paths::persistentDataPath(), c.data) << c.what;
        EXPECT_EQ(Paths::prefsFile(), c.data + "/prefs.sqlite") << c.what;
        EXPECT_EQ(Paths::configPath(), c.config) << c.what;
    }
    // The data dir is static state that outlives this test; the empty string clears it for tests
    // that run later in the same process.
    Paths::SetDataDir("");
}

TEST(Paths, RelativeDataDirIsMadeAbsoluteAtOnce) {
    Paths::SetDataDir("some/profile/");
    // The relative path is joined to the working directory and loses its trailing slash.
    EXPECT_EQ(Paths::persistentDataPath(), (std::filesystem::current_path() / "some/profile").string());
    Paths::SetDataDir("");
}

TEST(Paths, ShippedFoldersComeFromTheEnvironmentElseTheSourceTree) {
    ScopedEnv env;
    // Overrides from the developer's shell must be cleared first, or the defaults below would not
    // be reached.
    env.Set("ZARN_STREAMING_ASSETS", std::nullopt);
    env.Set("ZARN_CONTENT_DIR", std::nullopt);
    // The test program is not installed: no <exe>/../share/zarn, so the source tree serves.
    EXPECT_EQ(Paths::streamingAssetsPath(), std::string(ZARN_SOURCE_DIR) + "/assets/StreamingAssets");
    EXPECT_EQ(Paths::contentPath(), std::string(ZARN_SOURCE_DIR) + "/content");
    // The paths were already read above, so these checks also show that the variables are looked
    // up at each call and not remembered from the first.
    env.Set("ZARN_STREAMING_ASSETS", "/opt/assets/");
    env.Set("ZARN_CONTENT_DIR", "/opt/content");
    EXPECT_EQ(Paths::streamingAssetsPath(), "/opt/assets");
    EXPECT_EQ(Paths::contentPath(), "/opt/content");
}

} // namespace
