// Application: system language from the locale variables, and the address checks and argument vector of
// OpenURL.
#include "platform/os/Application.h"

#include "tests/platform/os/ScopedEnv.h"
#include "tests/platform/os/TempDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using platform::Application;
using platform::SystemLanguage;

TEST(Application, LanguageOfLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"en", SystemLanguage::English},
        {"EN_us.utf8", SystemLanguage::English}, // case does not matter
        {"de_DE@euro", SystemLanguage::German},  // modifier without codeset
        {"fr_CA.UTF-8", SystemLanguage::French},
        {"es_ES", SystemLanguage::Spanish},
        {"it_IT.UTF-8", SystemLanguage::Italian},
        {"pl_PL.UTF-8", SystemLanguage::Polish},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"eng_US", SystemLanguage::Unknown}, // not a two-letter code that starts like one
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.language) << '"' << c.locale << '"';
}

TEST(Application, SystemLanguageTakesTheFirstNonEmptyLocaleVariable) {
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", SystemLanguage::German},
        {"", "fr_FR.UTF-8", "en_US.UTF-8", SystemLanguage::French}, // empty counts as unset
        {std::nullopt, std::nullopt, "pl_PL", SystemLanguage::Polish},
        {"C", std::nullopt, "en_US.UTF-8", SystemLanguage::Unknown}, // "C" is a choice, not a gap
        {std::nullopt, std::nullopt, std::nullopt, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(Application::SystemLanguage(), c.expected)
            << c.lcAll.value_or("-") << " " << c.lcMessages.value_or("-") << " " << c.lang.value_or("-");
    }
}

TEST(Application, QuitRequestIsSetAndCleared) {
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::IsQuitRequested());
}

/// Puts a fake xdg-open first on PATH that records its arguments, one per line after their count.
class OpenURLTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record << ".part\"\nmv \"" << record
               << ".part\" \"" << record << "\"\n";
        script.close();
        chmod((dir / "xdg-open").c_str(), 0755);
        env.Set("PATH", dir.path.string() + ":/usr/bin:/bin");
        Application::isHeadless = false;
    }
    void TearDown() override { Application::isHeadless = false; }

    /// The fake's record, once it has run (it is not waited for by OpenURL).
    std::string WaitForRecord() {
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir dir;
    std::string record = dir / "arguments";
    ScopedEnv env;
};

TEST_F(OpenURLTest, RefusesAnythingButHttpAndHttpsAddresses) {
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "--help",
        "http:example.com",
        "https://",                // no host
        "http:///etc/passwd",      // no host either
        "https://example.com/a b", // a space would split the address for some openers
        "https://example.com/\nx", // control character
        "https://example.com/\x7f",
    };
    for (const char* url : refused)
        EXPECT_FALSE(Application::OpenURL(url).ok()) << '"' << url << '"';
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(record)) << "a refused address reached the opener";
}

TEST_F(OpenURLTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    // Shell syntax in an address must arrive as plain text: no command substitution, no splitting.
    const std::string url = "HTTPS://example.com/p?q=$(touch${IFS}" + (dir / "pwned") + ")&x=`id`;y|z'\"";
    ASSERT_TRUE(Application::OpenURL(url).ok());
    EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(OpenURLTest, HeadlessAcceptsButOpensNothingAndAMissingOpenerIsAnError) {
    Application::isHeadless = true;
    EXPECT_TRUE(Application::OpenURL("https://example.com/").ok());
    EXPECT_FALSE(Application::OpenURL("mailto:someone@example.com").ok());
    Application::isHeadless = false;
    env.Set("PATH", dir / "empty");
    EXPECT_FALSE(Application::OpenURL("https://example.com/").ok());
    EXPECT_FALSE(std::filesystem::exists(record));
}

} // namespace
