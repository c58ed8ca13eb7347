// The whole way with a gamepad alone, headless: an input log written here holds nothing but a pad's
// presses (South acts, East goes back, the d-pad moves) at fixed frames of a fixed 60 Hz clock, and the real
// program plays it: the first start's windows, main, campaign, downhill, map 1, section A, the garage's
// Select, the car-ghost question, the race (the bot drives), the summary, the account window and the
// result menu's Quit. The profile afterwards holds the section's record.
#include "platform/input/GamepadButton.h"
#include "platform/input/InputLogEvent.h"
#include "platform/input/InputLogWriter.h"
#include "tests/e2e/ZarnProcess.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::GamepadButton;
using platform::InputLogEvent;
using platform::InputLogFrame;

namespace {

constexpr std::int64_t frameNs = 16'666'667; // 60 frames a second

/// A pad's presses at chosen frames, the frames between them empty.
class PadScript {
public:
    /// `button` goes down after `wait` frames and up six frames later.
    void Press(GamepadButton button, int wait = 30) {
        at += wait;
        events.push_back({at, int(button), true});
        events.push_back({at + 6, int(button), false});
        at += 6;
    }
    void Wait(int frames) { at += frames; }

    bool Write(const std::string& path) const {
        platform::InputLogWriter writer;
        if (!writer.Open(path)) return false;
        std::size_t next = 0;
        for (int frame = 0; frame <= at + 120; ++frame) {
            InputLogFrame f;
            f.deltaNs = frameNs;
            if (frame == 0) {
                InputLogEvent connect;
                connect.kind = InputLogEvent::Kind::GamepadConnect;
                f.events.push_back(connect);
            }
            for (; next < events.size() && events[next].frame == frame; ++next) {
                InputLogEvent e;
                e.kind = InputLogEvent::Kind::GamepadButton;
                e.index = 0;
                e.sub = events[next].button;
                e.down = events[next].down;
                f.events.push_back(e);
            }
            if (!writer.Write(f)) return false;
        }
        return bool(writer.Finish());
    }

private:
    struct Step {
        int frame, button;
        bool down;
    };
    std::vector<Step> events;
    int at = 60;
};

TEST(PadWholeWay, APadAloneGoesFromAFreshStartThroughARaceAndBackToTheMenu) {
    const fs::path dir = fs::temp_directory_path() / ("zarn-pad-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir);
    PadScript pad;
    for (int i = 0; i < 3; ++i) // the first start: the sign-in over the controls over the graphics window
        pad.Press(GamepadButton::East);
    pad.Press(GamepadButton::South); // Campaign
    pad.Press(GamepadButton::South); // Downhill
    pad.Press(GamepadButton::South); // Map 1
    pad.Press(GamepadButton::South); // Section A
    pad.Press(GamepadButton::DpadDown, 45); // the garage: down to the bottom row, right to Select
    pad.Press(GamepadButton::DpadDown);
    for (int i = 0; i < 9; ++i)
        pad.Press(GamepadButton::DpadRight, 12);
    pad.Press(GamepadButton::South);      // Select
    pad.Press(GamepadButton::South, 45);  // the car-ghost question
    pad.Wait(60 * 75);                    // loading, the countdown and the race (about a minute)
    pad.Press(GamepadButton::South);      // the summary's Leave
    pad.Press(GamepadButton::South, 240); // the account window's Continue, once its awards have played
    pad.Press(GamepadButton::DpadDown, 60);
    pad.Press(GamepadButton::DpadDown);
    pad.Press(GamepadButton::South); // Quit
    const std::string log = (dir / "pad.log").string();
    ASSERT_TRUE(pad.Write(log));

    const std::string played =
        e2etest::RunZarn("--headless --no-draw --bot --data-dir " + (dir / "profile").string() + " --replay " + log)
            .output;
    EXPECT_NE(played.find("race: AuberonDA finished"), std::string::npos) << played;
    const std::string stored = e2etest::RunZarn("profile --data-dir " + (dir / "profile").string()).output;
    EXPECT_TRUE(std::regex_search(stored, std::regex("map 0 downhill A: best [0-9]+ ms"))) << stored;
    EXPECT_NE(stored.find("RunId (i0)                1"), std::string::npos) << "the run ended in order\n" << stored;
    fs::remove_all(dir);
}

} // namespace
