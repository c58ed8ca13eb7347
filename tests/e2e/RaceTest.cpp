// The race through the real program, headless: the bot finishes a section, the profile then holds the
// record, the ghost score and the experience (read back with `zarn profile`), and the run's input log
// replayed without the bot ends in the same time with the car on the same bits. Bad race arguments stop
// the program with the usage and what was wrong.
#include "tests/e2e/ZarnProcess.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using e2etest::RunZarn;
using ZarnResult = e2etest::ZarnRun;

// Each test starts with an empty folder for its profiles and logs, and loses it afterwards even
// when it fails, so nothing stored by one test can satisfy the checks of the next. The failure
// messages therefore carry the program's output, as no files are left to look at.
class RaceE2e : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    // Adds no arguments of its own: callers pass --headless and a --data-dir inside the folder
    // themselves.
    static ZarnResult Zarn(const std::string& args) { return RunZarn(args); }
    std::string Profile(const std::string& name) const { return (folder / name).string(); }

    /// The race's finish line in the log ("" without one).
    static std::string Finish(const ZarnResult& run) {
        // The match points into the run's output, so the return copies it out as a string.
        std::smatch m;
        // The pattern takes in both the score and the hex digits after "car at", so comparing two
        // of these lines compares the time and the car's bits at once.
        static const std::regex line("race: [A-Za-z]+ finished in [0-9:.]+ \\(score [0-9]+\\), car at [0-9a-f ]+");
        return std::regex_search(run.output, m, line) ? m.str() : "";
    }
    // "score 61234" gives 61234; text without a score gives -1, which no finished run is expected
    // to have.
    static int Score(const std::string& finish) {
        std::smatch m;
        return std::regex_search(finish, m, std::regex("score ([0-9]+)")) ? std::stoi(m[1]) : -1;
    }

    // The process id keeps test processes running side by side out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("zarn-race-e2e-" + std::to_string(getpid()));
};

TEST_F(RaceE2e, TheBotFinishesTheProfileKeepsTheRunAndItsLogReplaysToTheSameBits) {
    const std::string log = (folder / "race.log").string();
    const ZarnResult raced = Zarn("--headless --no-draw --data-dir " + Profile("a") + " --race 0 down A --bot --frames 5000 --input-log " + log);
    ASSERT_EQ(raced.exitCode, 0) << raced.output;
    const std::string finish = Finish(raced);
    ASSERT_FALSE(finish.empty()) << raced.output;
    const int score = Score(finish);
    // The score is in milliseconds, as the profile line below shows, so this asks for more than 20
    // seconds.
    EXPECT_GT(score, 20000);

    const ZarnResult profile = Zarn("profile --data-dir " + Profile("a"));
    ASSERT_EQ(profile.exitCode, 0) << profile.output;
    EXPECT_NE(profile.output.find("map 0 downhill A: best " + std::to_string(score) + " ms of game time"), std::string::npos)
        << profile.output;
    std::smatch exp;
    // This must stop the test on failure: without a match exp[1] is empty and std::stoi would
    // throw.
    ASSERT_TRUE(std::regex_search(profile.output, exp, std::regex("Progress: experience ([0-9]+)"))) << profile.output;
    EXPECT_GT(std::stoi(exp[1]), 0) << "the route award and the day's reward";
    // The heading is part of the searched text, so the score must be in the first line under "own
    // ghosts"; the same number in the record's line does not count.
    EXPECT_NE(profile.output.find("own ghosts\n    map 0 downhill A: " + std::to_string(score)), std::string::npos)
        << profile.output;

    // The same race from the log alone: no bot, another profile, the same physics steps.
    const ZarnResult replayed = Zarn("--headless --no-draw --data-dir " + Profile("b") + " --race 0 down A --replay " + log);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    // The recorded line was checked to be non-empty above, so two runs without a finish cannot
    // pass as equal.
    EXPECT_EQ(Finish(replayed), finish);
}

TEST_F(RaceE2e, BadRaceArgumentsStopWithTheUsageAndTheFault) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Each case pairs arguments with a fragment of the expected message; map 9, for instance, is
    // the first number past the range 0 to 8.
    for (const Case c : {Case{"--race 9 down A", "MAP is a map number from 0 to 8, not '9'"},
                         Case{"--race x down A", "not 'x'"},
                         Case{"--race 0 sideways A", "TYPE is down or up (or 0 or 1), not 'sideways'"},
                         Case{"--race 0 up D", "SECTION is A, B, C or F (the full route), or 0 to 3, not 'D'"},
                         Case{"--race 0 up", "--race needs MAP TYPE SECTION"},
                         Case{"--race 0 down A --car Nope", "no car named 'Nope' (known: Kite"},
                         Case{"--free-ride", "--free-ride needs --race"},
                         Case{"--race 0 down A --sandbox ui", "do not go together"},
                         Case{"--tour many", "--tour needs a number of races (0 for no end), not 'many'"},
                         Case{"--tour 2 --race 0 down A", "--tour plays the game from its menu"},
                         Case{"--tour 2 --tour-sections AD", "some of the letters A, B, C and F, not 'AD'"},
                         Case{"--stats-every 0", "--stats-every needs a whole number of seconds above 0"}}) {
        const ZarnResult run = Zarn(std::string("--headless --data-dir ") + Profile("bad") + " " + c.args);
        // These checks do not stop the loop, so one run reports every case that fails, named by
        // its arguments.
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: zarn"), std::string::npos) << c.args;
    }
}

} // namespace

namespace {

TEST(ZarnCommandLine, VersionAndHelpAnswerWithoutStartingTheGame) {
    auto run = [](const std::string& args) {
        const e2etest::ZarnRun done = RunZarn(args);
        return std::pair{done.exitCode, done.output};
    };
    const auto [versionCode, version] = run("--version");
    EXPECT_EQ(versionCode, 0);
    // The whole output must match, final newline included: "zarn 1.2" or "zarn 1.2.3" on a single
    // line passes, and any further output fails.
    EXPECT_TRUE(std::regex_match(version, std::regex("zarn [0-9]+\\.[0-9]+(\\.[0-9]+)?\n"))) << version;
    const auto [helpCode, help] = run("--help");
    EXPECT_EQ(helpCode, 0);
    for (const char* flag : {"--race MAP TYPE SECTION", "--free-ride", "--bot", "--input-log", "--replay", "--version",
                             "--tour RACES", "--tour-sections", "--stats-every SEC"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

} // namespace
