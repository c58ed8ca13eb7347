// Input logs through the real program, headless: a recorded run and its replay end with the car's pose
// equal to the bit (also a run the bot drove, replayed without the bot); a log that cannot be played is
// refused with exit 2 before the game starts, and one that goes bad halfway stops at the bad frame.
#include "tests/e2e/ZarnProcess.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using e2etest::ZarnRun;

class ReplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    /// Runs zarn headless with `args` and a profile of its own (`profile` names it).
    ZarnRun Zarn(const std::string& args, const std::string& profile) const {
        return e2etest::RunZarn("--headless --data-dir " + (folder / profile).string() + " " + args);
    }

    /// The pose line --print-pose writes at the end ("" when there is none).
    static std::string Pose(const ZarnRun& run) {
        std::smatch m;
        static const std::regex line("car pose after [0-9]+ steps:[ 0-9a-f a-z]+");
        return std::regex_search(run.output, m, line) ? m.str() : "";
    }

    std::string File(const std::string& name) const { return (folder / name).string(); }

    const fs::path folder =
        fs::temp_directory_path() / ("zarn-replay-e2e-" + std::to_string(getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(ReplayFixture, TheScriptedDriveReplaysToTheSamePose) {
    const std::string log = File("drive.log");
    const ZarnRun recorded = Zarn("--sandbox car/drive --frames 600 --print-pose --input-log " + log, "a");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_NE(Pose(recorded), "") << recorded.output;
    EXPECT_NE(Pose(recorded).find("after 600 steps"), std::string::npos) << Pose(recorded);

    // No --frames: the replay ends in order with the log's last frame.
    const ZarnRun replayed = Zarn("--sandbox car/drive --print-pose --replay " + log, "b");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(Pose(replayed), Pose(recorded));

    // Cut halfway through a frame: the frames before it play, then the program stops naming the frame.
    const auto size = fs::file_size(log);
    fs::resize_file(log, size / 2);
    const ZarnRun cut = Zarn("--sandbox car/drive --print-pose --replay " + log, "c");
    EXPECT_EQ(cut.exitCode, 2) << cut.output;
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(cut.output, m, std::regex("zarn: " + log + ": frame ([0-9]+): truncated frame")))
        << cut.output;
    const int bad = std::stoi(m[1]);
    EXPECT_GT(bad, 250);
    EXPECT_LT(bad, 350);
    EXPECT_NE(Pose(cut).find("after " + std::to_string(bad - 1) + " steps"), std::string::npos)
        << "the frames before the bad one ran, then the program quit in order: " << Pose(cut);
}

TEST_F(ReplayFixture, ARunTheBotDroveReplaysWithoutTheBot) {
    const std::string log = File("bot.log");
    const ZarnRun recorded =
        Zarn("--sandbox track --map 0 --bot --frames 400 --print-pose --input-log " + log, "a");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const ZarnRun replayed = Zarn("--sandbox track --map 0 --print-pose --replay " + log, "b");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    ASSERT_NE(Pose(recorded), "");
    EXPECT_EQ(Pose(replayed), Pose(recorded));
}

TEST_F(ReplayFixture, ALogThatCannotBePlayedIsRefusedBeforeTheGameStarts) {
    std::ofstream(File("text.log")) << "not a log at all";
    std::ofstream(File("short.log")) << "ZARN";
    struct Case {
        std::string file, message;
    };
    for (const Case& c :
         {Case{"text.log", "not an input log (bad magic)"}, Case{"short.log", "truncated header"},
          Case{"missing.log", "cannot read the input log"}}) {
        SCOPED_TRACE(c.file);
        const ZarnRun run = Zarn("--sandbox car/drive --print-pose --replay " + File(c.file), "a");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("zarn: " + File(c.file) + ": " + c.message), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("video:"), std::string::npos) << "no window was opened: " << run.output;
        EXPECT_EQ(Pose(run), "");
    }
    const ZarnRun both = Zarn("--input-log " + File("a.log") + " --replay " + File("b.log"), "a");
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.output.find("cannot be used together"), std::string::npos) << both.output;
}

} // namespace
