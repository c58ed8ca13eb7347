// The real program in a real X11 window (on Xvfb) on a fresh profile, played through the menu like a
// player would, once with keys and once with mouse clicks: the first start's windows, main, campaign,
// downhill, map 1, section A, the garage, its confirmation and the car-ghost question, until the race
// scene is entered. Each screen is recognised from a screenshot by picture statistics (the share of the
// look's accent orange in a button's box, a tile's brightness against its neighbour's, the preview's
// green), never pixel by pixel, and the profile is read back with `zarn profile` afterwards.
#include "platform/render/Bitmap.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The window is 1280 x 720: two thirds of the 1920 x 1080 look sheet the rectangles below are taken from.
constexpr int windowWidth = 1280, windowHeight = 720;
constexpr double sheetToWindow = 2.0 / 3.0;

/// A rectangle of the look sheet (x, y, w, h).
struct SheetRect {
    double x, y, w, h;
};

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

/// Mean colour and accent share of a screenshot's sheet rectangle.
struct Stats {
    double r = 0, g = 0, b = 0;
    double accent = 0; ///< share of pixels in the look's accent orange
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

Stats Measure(const platform::Bitmap& picture, SheetRect at) {
    const int x0 = int(at.x * sheetToWindow), y0 = int(at.y * sheetToWindow);
    const int x1 = std::min(picture.width(), int((at.x + at.w) * sheetToWindow));
    const int y1 = std::min(picture.height(), int((at.y + at.h) * sheetToWindow));
    Stats s;
    long n = 0, accent = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const std::uint8_t* p =
                picture.data() + (std::size_t(y) * std::size_t(picture.width()) + std::size_t(x)) * 4;
            s.r += p[0];
            s.g += p[1];
            s.b += p[2];
            if (p[0] > 200 && p[1] > 60 && p[1] < 150 && p[2] < 90) ++accent;
        }
    if (n == 0) return s;
    s.r /= double(n);
    s.g /= double(n);
    s.b /= double(n);
    s.accent = double(accent) / double(n);
    return s;
}

/// Mean absolute difference of two pictures of the same size, over all channels.
double Difference(const platform::Bitmap& a, const platform::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 255;
    const std::size_t n = std::size_t(a.width()) * std::size_t(a.height()) * 4;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (i % 4 != 3) sum += std::abs(int(a.data()[i]) - int(b.data()[i]));
    return sum / double(n / 4 * 3);
}

// ---- what each screen looks like ------------------------------------------------------------------------

constexpr SheetRect campaignButton{96 + 16, 420 + 16, 720 - 32, 152 - 40};
constexpr SheetRect selectButton{1344 + 16, 904 + 16, 512 - 32, 128 - 40};

[[maybe_unused]] bool IsSummary(const platform::Bitmap& p) {
    // The summary's Leave button in the accent at the panel's bottom right, the medal's place dim.
    return Measure(p, {1208 + 16, 782 + 16, 352 - 32, 112 - 40}).accent > 0.4;
}

bool IsMain(const platform::Bitmap& p) {
    // Campaign, the main action, in the accent; nothing over it.
    return Measure(p, campaignButton).accent > 0.5 && Measure(p, {900, 300, 400, 400}).accent < 0.05;
}
bool IsSignIn(const platform::Bitmap& p) {
    // The sign-in window's "Sign in" button in the accent, right of Close.
    return Measure(p, {976 + 16, 736 + 16, 440 - 32, 112 - 40}).accent > 0.4;
}
bool IsMapTypes(const platform::Bitmap& p) {
    // The two big bright land tiles where the main window had its buttons.
    const Stats downhill = Measure(p, {160 + 40, 296 + 40, 768 - 80, 400}), uphill = Measure(p, {992 + 40, 296 + 40, 768 - 80, 400});
    return Measure(p, campaignButton).accent < 0.05 && downhill.Luma() > 90 && uphill.Luma() > 90;
}
bool IsMaps(const platform::Bitmap& p) {
    // Map 1 shows its land; maps 2 and 4 are locked and dark.
    const double open = Measure(p, {160 + 24, 168 + 24, 512 - 48, 160}).Luma();
    const double locked2 = Measure(p, {704 + 24, 168 + 24, 512 - 48, 160}).Luma();
    const double locked4 = Measure(p, {160 + 24, 456 + 24, 512 - 48, 160}).Luma();
    return open > locked2 + 30 && open > locked4 + 30;
}
bool IsSections(const platform::Bitmap& p) {
    // The section's preview: a map of green land beside four dark rows.
    const Stats preview = Measure(p, {992 + 32, 300 + 32, 768 - 64, 432 - 64});
    const Stats rows = Measure(p, {160 + 16, 300 + 16, 768 - 32, 4 * 152 - 56});
    return preview.g > preview.r + 10 && preview.g > preview.b + 10 && rows.Luma() < 90;
}
bool IsGarage(const platform::Bitmap& p) {
    // Select in the accent at the bottom right, the turntable's cyan ring in the middle.
    const Stats stage = Measure(p, {240, 660, 1000, 224});
    return Measure(p, selectButton).accent > 0.4 && stage.b > stage.r + 20;
}

// ---- the run ---------------------------------------------------------------------------------------------

class XvfbMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed (packages xvfb, xdotool, imagemagick): the "
                             << "end-to-end run in an X11 window is skipped";
        dir = fs::temp_directory_path() / ("zarn-xvfb-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A display number no other server holds.
        for (int n = 90 + getpid() % 100;; ++n)
            if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
                !fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                display = ":" + std::to_string(n);
                socket = "/tmp/.X11-unix/X" + std::to_string(n);
                break;
            }
        xvfb = Spawn({"Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
        ASSERT_GT(xvfb, 0) << "Xvfb did not start";
        for (int i = 0; i < 100 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not open " << display;
        setenv("DISPLAY", display.c_str(), 1);
        // No sound device is probed: the run is about what the player sees.
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("SDL_VIDEODRIVER");
    }

    void TearDown() override {
        Stop(zarn);
        Stop(xvfb);
        if (!HasFailure() && !dir.empty() && !std::getenv("ZARN_KEEP_SHOTS")) fs::remove_all(dir);
    }

    /// Starts the game on `profile` (a fresh folder) and waits for its window.
    void Start(const fs::path& profile, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{std::string(ZARN_BIN_DIR) + "/zarn", "--data-dir", profile.string(), "--window",
                                      "1280x720"};
        args.insert(args.end(), extra.begin(), extra.end());
        zarn = Spawn(args);
        ASSERT_GT(zarn, 0);
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (window.empty() && Clock::now() < until) {
            std::string id = Output("xdotool search --name '^Zarn$' 2>/dev/null | head -n 1");
            while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
                id.pop_back();
            window = id;
            if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_FALSE(window.empty()) << "no window named Zarn";
        Run("xdotool windowfocus --sync " + window);
        // The pointer rests in a corner where no tile lies, so it highlights nothing on the keys' way.
        Run("xdotool mousemove --window " + window + " 1279 719");
    }

    void Run(const std::string& command) { ASSERT_EQ(std::system((command + " > /dev/null 2>&1").c_str()), 0) << command; }

    /// A key held for a fifth of a second, long enough for a menu frame on software GL to see it down.
    void Key(const std::string& key) {
        Run("xdotool keydown " + key + " sleep 0.2 keyup " + key);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    /// A left click at a point of the look sheet.
    void Click(double x, double y) {
        const int wx = int(x * sheetToWindow), wy = int(y * sheetToWindow);
        Run("xdotool mousemove --window " + window + " " + std::to_string(wx) + " " + std::to_string(wy) +
            " sleep 0.15 mousedown 1 sleep 0.15 mouseup 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }

    std::optional<platform::Bitmap> Shot(const std::string& name) {
        const fs::path file = dir / (prefix + name + ".png");
        if (std::system(("import -window " + window + " " + file.string() + " > /dev/null 2>&1").c_str()) != 0)
            return std::nullopt;
        platform::Result<platform::Bitmap> picture = platform::Bitmap::Load(file.string());
        if (!picture.ok() || picture->width() != windowWidth || picture->height() != windowHeight) return std::nullopt;
        return std::move(*picture);
    }

    /// Screenshots until `is` recognises the screen (up to `seconds`); the last one is kept as `name`.
    /// The screen is left a moment to settle, so the navigator has its new page.
    platform::Bitmap WaitFor(const std::string& name, const std::function<bool(const platform::Bitmap&)>& is,
                             double seconds = 10) {
        const auto until = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        std::optional<platform::Bitmap> last;
        do {
            last = Shot(name);
            if (last && is(*last)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (std::optional<platform::Bitmap> settled = Shot(name); settled && is(*settled)) return *settled;
                return *last;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (Clock::now() < until);
        ADD_FAILURE() << "the " << name << " screen did not show within " << seconds << " s (last shot in "
                      << (dir / (prefix + name + ".png")).string() << ")";
        return last ? *last : platform::Bitmap(windowWidth, windowHeight);
    }

    /// Gets past the first start's windows (the sign-in over the controls over the graphics window) with
    /// `close`, one window at a time: each time the picture must change before the next.
    void CloseFirstStartWindows(const std::function<void()>& close) {
        platform::Bitmap before = WaitFor("signin", IsSignIn, 15);
        for (int i = 0; i < 3; ++i) {
            close();
            before = WaitFor("firststart" + std::to_string(i), [&](const platform::Bitmap& p) {
                return Difference(p, before) > 2;
            });
        }
    }

    /// Waits until the race scene shows: the garage, the question over it and "Loading" are gone.
    void WaitForRace(const platform::Bitmap& garage) {
        WaitFor("race", [&](const platform::Bitmap& p) {
            return Measure(p, selectButton).accent < 0.05 && Difference(p, garage) > 25;
        }, 20);
    }

    /// From a fresh start into the race with keys alone: the first start's windows closed with back, main,
    /// campaign, downhill, map 1, section A, the garage's Select and the car-ghost question.
    void KeysIntoTheRace() {
        // The first start: the sign-in over the controls over the graphics window; back closes each.
        CloseFirstStartWindows([this] { Key("Escape"); });
        WaitFor("main", IsMain);
        Key("Return"); // Campaign
        WaitFor("maptypes", IsMapTypes);
        Key("Return"); // Downhill
        WaitFor("maps", IsMaps);
        Key("Return"); // Map 1
        WaitFor("sections", IsSections);
        Key("Return"); // Section A
        const platform::Bitmap garage = WaitFor("garage", IsGarage);
        // Down to the bottom row, then right to its end: Select.
        for (const char* key : {"Down", "Down", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right"})
            Key(key);
        Key("Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Key("Return"); // the car-ghost question: the stored choice, Silver
        WaitForRace(garage);
    }
    /// The same with the mouse alone.
    void ClicksIntoTheRace() {
        // The sign-in's Close, then the scrim under the controls window and under the graphics window.
        int step = 0;
        CloseFirstStartWindows([&] {
            if (step++ == 0)
                Click(504 + 220, 736 + 56);
            else
                Click(1800, 1000);
        });
        WaitFor("main", IsMain);
        Click(96 + 360, 420 + 76); // Campaign
        WaitFor("maptypes", IsMapTypes);
        Click(160 + 384, 296 + 300); // Downhill
        WaitFor("maps", IsMaps);
        Click(160 + 256, 168 + 128); // Map 1
        WaitFor("sections", IsSections);
        Click(160 + 384, 300 + 64); // Section A
        const platform::Bitmap garage = WaitFor("garage", IsGarage);
        Click(1344 + 256, 904 + 64); // Select
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Click(274 + 56 + 150, 326 + 144 + 124 + 52); // the car-ghost question: Gold
        WaitForRace(garage);
    }

    /// The profile as `zarn profile` prints it.
    std::string Profile(const fs::path& profile) {
        Stop(zarn); // the game writes what it keeps for the quit
        return Output(std::string(ZARN_BIN_DIR) + "/zarn profile --data-dir " + profile.string() + " 2>&1");
    }

    fs::path dir;
    std::string display, socket, window, prefix;
    pid_t xvfb = -1, zarn = -1;
};

// The short build holds the ways into the race; the long build (below) only the whole way, under its own
// suite name, so ctest never takes one build's tests for the other's.
#ifndef ZARN_XVFB_WHOLE_WAY
TEST_F(XvfbMenuTest, KeysLeadFromAFreshStartIntoTheRace) {
    prefix = "keys-";
    const fs::path profile = dir / "keys-profile";
    ASSERT_NO_FATAL_FAILURE(Start(profile));
    KeysIntoTheRace();

    const std::string stored = Profile(profile);
    EXPECT_NE(stored.find("AppVersion            3"), std::string::npos) << stored;
    EXPECT_NE(stored.find("RunId (i0)                1"), std::string::npos) << stored;
    EXPECT_NE(stored.find("CarGhost              3 (Silver)"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Kite: colour 0, skin 0"), std::string::npos) << stored;
}

TEST_F(XvfbMenuTest, ClicksLeadFromAFreshStartIntoTheRace) {
    prefix = "clicks-";
    const fs::path profile = dir / "clicks-profile";
    ASSERT_NO_FATAL_FAILURE(Start(profile));
    ClicksIntoTheRace();

    const std::string stored = Profile(profile);
    EXPECT_NE(stored.find("CarGhost              4 (Gold)"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Kite: colour 0, skin 0"), std::string::npos) << stored;
}

#endif

// The whole way with keys: menu, garage, the race (the bot drives), the summary, the account window, the
// result menu and back to the main menu; the profile keeps the record. The run's input log, played back
// headless without the bot, reaches the same record. A minute and a half: only in the long build of
// these tests (ctest --preset long).
#ifdef ZARN_XVFB_WHOLE_WAY
class XvfbWholeWayTest : public XvfbMenuTest {};

TEST_F(XvfbWholeWayTest, KeysGoTheWholeWayFromTheMenuThroughARaceAndBack) {
    prefix = "whole-";
    const fs::path profile = dir / "whole-profile";
    const std::string log = (dir / "whole.log").string();
    ASSERT_NO_FATAL_FAILURE(Start(profile, {"--bot", "--input-log", log}));
    KeysIntoTheRace();
    const platform::Bitmap summary = WaitFor("summary", IsSummary, 120);
    Key("Return"); // Leave
    // The account window (its Continue where Leave was); the awards play into the bar.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const platform::Bitmap account = WaitFor("account", [&](const platform::Bitmap& p) { return Difference(p, summary) > 2; });
    Key("Return"); // Continue
    WaitFor("result", [&](const platform::Bitmap& p) { return Difference(p, account) > 2; });
    Key("Down");
    Key("Down");
    Key("Return"); // Quit
    WaitFor("back", IsSections, 20); // the section window of the map just driven

    const std::string stored = Profile(profile);
    std::smatch record;
    ASSERT_TRUE(std::regex_search(stored, record, std::regex("map 0 downhill A: best ([0-9]+) ms"))) << stored;

    const std::string replayed = Output(std::string(ZARN_BIN_DIR) + "/zarn --headless --no-draw --data-dir " +
                                        (dir / "replay-profile").string() + " --replay " + log +
                                        " > /dev/null 2>&1; " + ZARN_BIN_DIR + "/zarn profile --data-dir " +
                                        (dir / "replay-profile").string() + " 2>&1");
    EXPECT_NE(replayed.find("map 0 downhill A: best " + record[1].str() + " ms"), std::string::npos) << replayed;
}

// The same way with the mouse alone.
TEST_F(XvfbWholeWayTest, ClicksGoTheWholeWayFromTheMenuThroughARaceAndBack) {
    prefix = "whole-clicks-";
    const fs::path profile = dir / "whole-clicks-profile";
    ASSERT_NO_FATAL_FAILURE(Start(profile, {"--bot"}));
    ClicksIntoTheRace();
    const platform::Bitmap summary = WaitFor("summary", IsSummary, 120);
    Click(1208 + 176, 782 + 56); // Leave
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const platform::Bitmap account = WaitFor("account", [&](const platform::Bitmap& p) { return Difference(p, summary) > 2; });
    Click(1242, 853); // Continue
    WaitFor("result", [&](const platform::Bitmap& p) { return Difference(p, account) > 2; });
    Click(960, 748); // Quit
    WaitFor("back", IsSections, 20);

    const std::string stored = Profile(profile);
    EXPECT_TRUE(std::regex_search(stored, std::regex("map 0 downhill A: best [0-9]+ ms"))) << stored;
}
#endif

} // namespace
