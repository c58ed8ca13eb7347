// zarn: plays the game, or prints the stored profile (`zarn profile`).
#include "game/core/ProfileReport.h"
#include "game/core/SceneName.h"
#include "game/sandbox/TrackSandbox.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SandboxScenes.h"
#include "platform/app/App.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* usage = R"(usage: zarn [options]
       zarn profile [--data-dir DIR]

Plays Zarn. Options:
  --data-dir DIR       where the profile lives (default $XDG_DATA_HOME/zarn, else ~/.local/share/zarn)
  --headless           no window: offscreen rendering and a virtual clock
  --frames N           quit in order after N frames
  --screenshot FILE    with --frames, write a PNG of the last frame
  --window WxH         window size (default 1280x720)
  --fullscreen         start in fullscreen (F11 toggles)
  --sandbox NAME       start a sandbox instead of the game: ui, ui/maps, ui/options, ... for the
                       menus; car for the driving sandbox (car/drive: a scripted drive)
                       track for a map's section (--map M [--uphill] [--section S] [--car K] [--bot]
                       [--touch LAYOUT])
  --car K              with --sandbox car or track: the car to drive, by key (Kite, Ember, ...; any case)
  --map M              with --sandbox track: the map, by number (0 to 8) or name (any case)
  --section S          with --sandbox track: A, B, C or F (the full route); default A
  --uphill             with --sandbox track: drive the section uphill
  --bot                with --sandbox track: the bot drives
  --touch LAYOUT       with --sandbox track: drive with a touch layout and see its graphics (recommend,
                       simple, arrows, wheel, accelerometer); the mouse is the finger
  --help               this text

  profile              print every stored profile cell by name and the records field by field;
                       it changes nothing
)";

struct CommandLine {
    platform::AppConfig app;
    bool profile = false;
    bool help = false;
    std::string sandbox;
    std::string car;
    TrackSandboxOptions track;
    bool trackFlags = false;
    std::string error;
};

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || value > 100'000'000) return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

CommandLine Parse(int argc, char** argv) {
    CommandLine cl;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string_view a = args[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= args.size()) {
                cl.error = std::string(a) + " needs a value";
                return {};
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "profile" && i == 0)
            cl.profile = true;
        else if (a == "--data-dir")
            cl.app.dataDir = value();
        else if (a == "--headless")
            cl.app.headless = true;
        else if (a == "--fullscreen")
            cl.app.fullscreen = true;
        else if (a == "--frames") {
            const std::string_view v = value();
            if (cl.error.empty() && (!ParseInt(v, cl.app.frames) || cl.app.frames < 1))
                cl.error = "--frames needs a whole number of frames above 0, not '" + std::string(v) + "'";
        } else if (a == "--screenshot")
            cl.app.screenshot = value();
        else if (a == "--sandbox")
            cl.sandbox = value();
        else if (a == "--car")
            cl.car = value();
        else if (a == "--map")
            cl.track.map = value(), cl.trackFlags = true;
        else if (a == "--section")
            cl.track.section = value(), cl.trackFlags = true;
        else if (a == "--uphill")
            cl.track.uphill = true, cl.trackFlags = true;
        else if (a == "--bot")
            cl.track.bot = true, cl.trackFlags = true;
        else if (a == "--touch")
            cl.track.touch = value(), cl.trackFlags = true;
        else if (a == "--window") {
            const std::string_view v = value();
            const size_t x = v.find('x');
            if (cl.error.empty() &&
                (x == std::string_view::npos || !ParseInt(v.substr(0, x), cl.app.width) ||
                 !ParseInt(v.substr(x + 1), cl.app.height) || cl.app.width < 320 || cl.app.height < 240))
                cl.error =
                    "--window needs a size like 1280x720 (at least 320x240), not '" + std::string(v) + "'";
        } else
            cl.error = "unknown option '" + std::string(a) + "'";
    }
    if (cl.error.empty() && !cl.car.empty() && !cl.sandbox.starts_with("car") && cl.sandbox != "track")
        cl.error = "--car needs --sandbox car or --sandbox track (the race does not take it yet)";
    if (cl.error.empty() && cl.trackFlags && cl.sandbox != "track")
        cl.error = "--map, --section, --uphill, --bot and --touch need --sandbox track";
    cl.track.car = cl.car;
    if (cl.error.empty() && !cl.app.screenshot.empty() && cl.app.frames < 1)
        cl.error = "--screenshot needs --frames N (the screenshot is of the last frame)";
    return cl;
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine cl = Parse(argc, argv);
    if (cl.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "zarn: %s\n%s", cl.error.c_str(), usage);
        return platform::exitUsage;
    }
    if (cl.profile) {
        if (!cl.app.dataDir.empty()) platform::Paths::SetDataDir(cl.app.dataDir);
        return PrintProfile(platform::Paths::prefsFile(), stdout) ? 0 : platform::exitSetup;
    }

    if (cl.sandbox == "track") return platform::App::Run(cl.app, [&] { return LoadTrackSandbox(cl.track); });
    if (!cl.sandbox.empty())
        return platform::App::Run(cl.app, [&] { return LoadSandbox(cl.sandbox, cl.car); });
    return platform::App::Run(cl.app, [] {
        if (platform::Status content = GameContent::Load(platform::Paths::contentPath()); !content)
            return content;
        RegisterGameScenes();
        return platform::SceneManager::LoadScene(static_cast<int>(SceneName::Menu));
    });
}
