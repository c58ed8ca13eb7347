// Input logs on a real car: a drive from held keys, recorded, replays on another frame rate with the same
// physics steps, the same keys and the same pose after every frame, bit for bit; a drive fed through the
// race's ControlFeed replays from its "drive" channel, through DriveLogControl or under a scheme that does
// nothing at all (a run the bot drove replays without the bot).
#include "game/car/CarPoseReport.h"
#include "game/input/ControlFeed.h"
#include "game/input/DriveLog.h"
#include "game/sandbox/SandboxDriver.h"
#include "platform/core/Time.h"
#include "platform/input/InputLog.h"
#include "tests/game/sandbox/CarSandboxFixture.h"

#include <bit>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace sandboxtest {
namespace {

using platform::Input;
using platform::InputLog;

/// The car after a frame: the physics steps so far, its pose and velocity as float bits, the keys held.
std::string After() {
    const Car& car = *CarSandbox::instance->CurrentCar();
    const platform::Vector3 v = car.rigidbody->velocity();
    std::string line = CarPoseReport::Line(car) + " velocity";
    for (float f : {v.x, v.y, v.z})
        line += " " + std::to_string(std::bit_cast<std::uint32_t>(f));
    line += " keys";
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
        line += Input::GetKey(k) ? " 1" : " 0";
    return line;
}

/// A scheme that weaves down the ground: gas with a short brake, the wheel swinging with the frames.
class WeavingControl : public IControl {
public:
    bool Assistance() const override { return false; }
    bool Gas() const override { return frame % 90 < 70; }
    bool Brake() const override { return frame % 90 >= 75; }
    float WheelRotation() const override { return 0.8f * std::sin(float(frame) * 0.07f); }
    void Update() override { ++frame; }

private:
    int frame = 0;
};

/// A scheme that never touches the car (a replay started without the bot).
class IdleControl : public IControl {
public:
    bool Assistance() const override { return true; }
    bool Gas() const override { return false; }
    bool Brake() const override { return false; }
    float WheelRotation() const override { return 0; }
    void Update() override {}
};

class InputLogReplayFixture : public CarSandboxFixture {
protected:
    void TearDown() override {
        (void)InputLog::Stop();
        CarSandboxFixture::TearDown();
        std::filesystem::remove(path);
    }

    /// A fresh engine whose frames play the log while it lasts, else the fixture's held keys.
    void FreshLogged() {
        Fresh();
        auto live = platform::MainLoop::pollEvents;
        platform::MainLoop::pollEvents = [live] {
            if (!InputLog::replaying()) return live();
            Input::BeginFrame();
            InputLog::InjectFrame();
            Input::EndFrame(0.02f);
        };
    }

    /// Runs `n` frames and appends After() of each.
    static void Run(int n, std::vector<std::string>& out) {
        for (int i = 0; i < n; ++i) {
            platform::MainLoop::RunFrame();
            out.push_back(After());
        }
    }

    /// Starts replaying the log on a fresh engine at another frame rate than the recording's (so only the
    /// log's frame times can give the same steps) and opens the sandbox.
    void StartReplay() {
        FreshLogged();
        const platform::Status started = InputLog::StartReplay(path, /*quitAtEnd=*/false);
        ASSERT_TRUE(started.ok()) << started.error();
        Open();
        platform::Time::targetFrameRate = 37;
    }

    static void ExpectSameFrames(const std::vector<std::string>& replayed,
                                 const std::vector<std::string>& recorded) {
        ASSERT_EQ(replayed.size(), recorded.size());
        for (std::size_t i = 0; i < recorded.size(); ++i)
            ASSERT_EQ(replayed[i], recorded[i]) << "frame " << i + 3 << " after the sandbox opened";
    }

    const std::string path =
        (std::filesystem::temp_directory_path() / ("zarn-replay-" + std::to_string(getpid()) + ".log"))
            .string();
};

TEST_F(InputLogReplayFixture, AKeyDriveReplaysTheSameStepsKeysAndPoseBitForBit) {
    FreshLogged();
    ASSERT_TRUE(InputLog::StartRecording(path).ok());
    Open();
    std::vector<std::string> recorded;
    held = {KeyCode::UpArrow};
    Run(60, recorded);
    held.insert(KeyCode::RightArrow);
    Run(35, recorded);
    held = {KeyCode::DownArrow, KeyCode::LeftArrow};
    Run(25, recorded);
    held.clear();
    Run(20, recorded);
    ASSERT_TRUE(InputLog::Stop().ok());
    ASSERT_GT(TheCar().transform().position().z - TestGround::start.z, 3.0f) << "the drive went somewhere";

    StartReplay();
    std::vector<std::string> replayed;
    held = {KeyCode::LeftArrow}; // the fixture's live keys are left out while the log plays
    Run(int(recorded.size()), replayed);
    ExpectSameFrames(replayed, recorded);
    EXPECT_FALSE(InputLog::replaying()) << "the log ends with its last frame";
    EXPECT_EQ(InputLog::error(), "");
}

TEST_F(InputLogReplayFixture, AFedDriveReplaysFromItsDriveChannelWhateverTheSchemeNow) {
    struct Fed {
        bool gas, brake;
        std::uint32_t wheel;
        bool operator==(const Fed&) const = default;
    };
    // Record: the sandbox's own controls let go of the car, the weaving scheme drives it through the feed.
    FreshLogged();
    ASSERT_TRUE(InputLog::StartRecording(path).ok());
    Open();
    Sandbox().driver->car = nullptr;
    auto weaving = std::make_shared<WeavingControl>();
    Sandbox().gameObject().AddComponent<ControlFeed>().Begin(TheCar(), weaving);
    std::vector<std::string> recorded;
    std::vector<Fed> fed;
    for (int i = 0; i < 200; ++i) {
        Run(1, recorded);
        fed.push_back(
            {weaving->Gas(), weaving->Brake(), std::bit_cast<std::uint32_t>(weaving->WheelRotation())});
    }
    ASSERT_TRUE(InputLog::Stop().ok());

    // Replay through DriveLogControl: its values each frame are the recorded ones, and so is the car.
    StartReplay();
    Sandbox().driver->car = nullptr;
    auto fromLog = std::make_shared<DriveLogControl>(/*assistance=*/false);
    Sandbox().gameObject().AddComponent<ControlFeed>().Begin(TheCar(), fromLog);
    std::vector<std::string> replayed;
    for (std::size_t i = 0; i < fed.size(); ++i) {
        Run(1, replayed);
        ASSERT_TRUE(fromLog->recorded()) << "frame " << i;
        ASSERT_EQ(
            (Fed{fromLog->Gas(), fromLog->Brake(), std::bit_cast<std::uint32_t>(fromLog->WheelRotation())}),
            fed[i])
            << "frame " << i;
        EXPECT_FALSE(fromLog->Assistance());
    }
    ExpectSameFrames(replayed, recorded);

    // Replay under a scheme that does nothing and asks for the other steering filter: the log still drives.
    StartReplay();
    Sandbox().driver->car = nullptr;
    Sandbox().gameObject().AddComponent<ControlFeed>().Begin(TheCar(), std::make_shared<IdleControl>());
    replayed.clear();
    Run(int(fed.size()), replayed);
    ExpectSameFrames(replayed, recorded);
}

TEST(DriveLogTest, ValuesSurviveTheBlobToTheBitAndOddBlobsAreRefused) {
    for (const DriveLogValues v :
         {DriveLogValues{true, false, true, -0.0f}, DriveLogValues{false, true, false, 0.123456f},
          DriveLogValues{true, true, true, -1.0f}}) {
        const auto blob = DriveLog::Encode(v);
        const std::optional<DriveLogValues> back = DriveLog::Decode(blob);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->gas, v.gas);
        EXPECT_EQ(back->brake, v.brake);
        EXPECT_EQ(back->assistance, v.assistance);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->wheelRotation),
                  std::bit_cast<std::uint32_t>(v.wheelRotation));
    }
    auto blob = DriveLog::Encode({});
    EXPECT_FALSE(DriveLog::Decode(std::span(blob).first(4)).has_value()) << "too short";
    blob[0] = std::byte(8);
    EXPECT_FALSE(DriveLog::Decode(blob).has_value()) << "an unknown flag";
}

} // namespace
} // namespace sandboxtest
