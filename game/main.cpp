// zarn: plays the game, or prints the stored profile (`zarn profile`).
#include "game/car/CarPoseReport.h"
#include "game/catalogue/CarInfo.h"
#include "game/core/Info.h"
#include "game/core/ProfileReport.h"
#include "game/race/GhostDemo.h"
#include "game/race/Initializer.h"
#include "game/util/StringUtils.h"
#include "game/core/SceneName.h"
#include "game/sandbox/TrackSandbox.h"
#include "game/tour/GameTour.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SandboxScenes.h"
#include "platform/app/App.h"
#include "platform/app/StartupFailure.h"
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

// Turns the command line into one run: help, version, the profile listing, a race, a sandbox, the
// tour or the menu. Parse fills a CommandLine and keeps the first problem it meets in the error
// field, which main reports with this text before a window opens. main then tests the cases in a
// fixed order and gives App::Run a callback that starts the scene and another that loads the
// catalogue. A race's choices travel through static state, such as Info and
// Initializer::botDrives, which has to be set before the scene is loaded.
constexpr const char* usage = R"(usage: zarn [options]
       zarn profile [--data-dir DIR]

Plays Zarn. Options:
  --data-dir DIR       where the profile lives (default $XDG_DATA_HOME/zarn, else ~/.local/share/zarn)
  --headless           no window: offscreen rendering and a virtual clock
  --frames N           quit in order after N frames
  --screenshot FILE    with --frames, write a PNG of the last frame
  --no-draw            with --headless, draw only the screenshot's frame (long bot runs)
  --window WxH         window size (default 1280x720)
  --fullscreen         start in fullscreen (F11 toggles)
  --sandbox NAME       start a sandbox instead of the game: ui, ui/maps, ui/options, ... for the
                       menus, ui/countdown, ui/summary, ui/race-menu, ui/result-menu for the
                       race's windows; car for the driving sandbox (car/drive: a scripted drive)
                       track for a map's section (--map M [--uphill] [--section S] [--car K] [--bot]
                       [--touch LAYOUT])
  --car K              with --sandbox car or track, or --race: the car, by key (Kite, Ember, ...; any case)
  --map M              with --sandbox track: the map, by number (0 to 8) or name (any case)
  --section S          with --sandbox track: A, B, C or F (the full route); default A
  --uphill             with --sandbox track: drive the section uphill
  --bot                the bot drives every race of the run (also with --race, --sandbox track)
  --race MAP TYPE SECTION
                       straight into a race: MAP 0 to 8, TYPE down or up (0 or 1), SECTION A, B,
                       C or F (the full route; or 0 to 3)
  --free-ride          with --race: a free ride (no ghost, medals or summary)
  --ghost-demo         every race's ghost drives the section's centre line at a steady pace (to look
                       at the ghost car before any ghost file exists; the ghost preference still decides)
  --input-log FILE     record every frame's time and input into FILE (docs/input-logs.md)
  --replay FILE        play FILE back instead of the live input and clock (same scene options as
                       when it was recorded); the run ends with the log unless --frames says otherwise
  --print-pose         print each car's final pose as float bits when the program ends
  --tour RACES         a player made of code plays the game through its menus with the pad: campaign, the
                       unlocked sections of every map in turn, the bot driving, the summary, the awards, the
                       result menu's next section, Restart or the way back to the menu, now and then a
                       settings change; after RACES finished races (0: no end) the main window's Quit. One
                       line per moment on standard error ("tour: summary shown ..."; docs/endurance.md)
  --tour-sections LETTERS
                       with --tour, the sections it chooses: some of A, B, C and F (default ABCF)
  --stats-every SEC    every SEC seconds of real time a "stats:" line on standard error: resident memory,
                       open files and live GL objects
  --touch LAYOUT       with --sandbox track: drive with a touch layout and see its graphics (recommend,
                       simple, arrows, wheel, accelerometer); the mouse is the finger
  --version            the game's version
  --help               this text

  profile              print every stored profile cell by name and the records field by field;
                       it changes nothing

Exit codes: 0 ok; 2 bad command line (a sandbox, map or car that does not exist, an input log that
cannot be played or written); 3 the game's installed files are missing or damaged; 4 no display, or no
OpenGL 3.3 / OpenGL ES 3.0; 5 the profile folder cannot be written, its disk is full or its store is
damaged; 6 another copy of the game is running with the same profile; 7 the user's settings file or a
ZARN_ variable holds a value that cannot be used.
What each message means and what to do: docs/troubleshooting.md.
)";

// What Parse understood. The other fields may be half filled when error is not empty, so error has
// to be checked before they are used; help is the one exception main makes.
struct CommandLine {
    platform::AppConfig app;
    bool profile = false;
    bool help = false;
    bool version = false;
    std::string sandbox;
    std::string car;
    TrackSandboxOptions track;
    // Set by the options that make sense only for the track sandbox, so that one check after the
    // loop can refuse them elsewhere.
    bool trackFlags = false;
    bool race = false;
    // Meaningful only when race is set and error is empty; raceSection can be -1 after a failed
    // ParseRace.
    int raceMap = 0, raceType = 0, raceSection = 0;
    bool freeRide = false;
    bool ghostDemo = false;
    bool bot = false;
    int tourRaces = -1; ///< -1: no tour
    std::string tourSections = "ABCF";
    std::string error;
};

// Takes plain digits only, so an empty text, a sign or a space fails. The result is never
// negative, which is why callers test just the limits that are left. On failure, out keeps its old
// value.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    int value = 0;
    for (char c : text) {
        // The limit is tested before the multiplication: value is at most 100,000,000 when a digit
        // is added, so the largest result is 1,000,000,009 and fits a 32-bit int.
        if (c < '0' || c > '9' || value > 100'000'000) return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

/// MAP 0 to 8; TYPE down, up, 0 or 1; SECTION A, B, C, F or 0 to 3 (letters in any case).
void ParseRace(std::string_view map, std::string_view type, std::string_view section, CommandLine& cl) {
    if (!ParseInt(map, cl.raceMap) || cl.raceMap > 8) {
        cl.error = "--race: MAP is a map number from 0 to 8, not '" + std::string(map) + "'";
        return;
    }
    if (type == "down" || type == "0")
        cl.raceType = 0;
    else if (type == "up" || type == "1")
        cl.raceType = 1;
    else {
        cl.error = "--race: TYPE is down or up (or 0 or 1), not '" + std::string(type) + "'";
        return;
    }
    static constexpr std::string_view letters[] = {"a", "b", "c", "f"};
    // -1 marks that nothing has matched yet. The index in letters is the section's number, so "F",
    // "f" and "3" all give 3.
    cl.raceSection = -1;
    for (int s = 0; s < 4; ++s)
        if (MyUtils::StringUtils::EqualsIgnoreCase(section, letters[s]) || section == std::to_string(s))
            cl.raceSection = s;
    if (cl.raceSection < 0)
        cl.error = "--race: SECTION is A, B, C or F (the full route), or 0 to 3, not '" + std::string(section) + "'";
}

/// The race of the command line: the selection, the car (any case) and the bot, then the race scene.
platform::Status StartRace(const CommandLine& cl) {
    // The catalogue may already have been read by main or by the loader given to App::Run; it is
    // read here only if it has no maps.
    if (GameContent::Catalogue().maps.empty())
        if (platform::Status content = GameContent::Load(platform::Paths::contentPath()); !content) return content;
    RegisterGameScenes();
    Info::map = cl.raceMap;
    Info::mapType = cl.raceType;
    Info::mapSection = cl.raceSection;
    Info::freeRide = cl.freeRide;
    // Cleared first, so that a null after the search means no key matched. Without --car it stays
    // null when the scene is loaded.
    Info::carInfo = nullptr;
    const std::vector<CarInfo>& cars = GameContent::Catalogue().cars;
    if (!cl.car.empty()) {
        std::string list;
        for (const CarInfo& car : cars) {
            // This points at the element inside the catalogue's own vector, not at a copy, so the
            // vector must not change while the pointer is in use. The loop goes on after a match
            // because the list of names is built along the way.
            if (MyUtils::StringUtils::EqualsIgnoreCase(car.key, cl.car)) Info::carInfo = &car;
            list += (list.empty() ? "" : ", ") + car.key;
        }
        if (!Info::carInfo) return platform::Error{"no car named '" + cl.car + "' (known: " + list + ")"};
    }
    // Set before LoadScene, like the Info fields above.
    Initializer::botDrives = cl.bot;
    return platform::SceneManager::LoadScene(static_cast<int>(SceneName::Game));
}

// Reads the options from left to right and stops at the first error. Rules about combinations wait
// until after the loop, since the options can come in any order. An option given twice keeps its
// last value.
CommandLine Parse(int argc, char** argv) {
    CommandLine cl;
    // The views point into argv's own text and skip the program's name.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string_view a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken whatever it looks like: "--car --bot" sets the car to "--bot". When there is
        // none, the error is set and an empty view returned, so callers that check the value look
        // at cl.error first and do not overwrite that message.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= args.size()) {
                cl.error = std::string(a) + " needs a value";
                return {};
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--version")
            cl.version = true;
        else if (a == "profile" && i == 0)
            cl.profile = true;
        else if (a == "--data-dir")
            cl.app.dataDir = value();
        else if (a == "--headless")
            cl.app.headless = true;
        else if (a == "--no-draw")
            cl.app.noDraw = true;
        else if (a == "--fullscreen")
            cl.app.fullscreen = true;
        else if (a == "--frames") {
            const std::string_view v = value();
            if (cl.error.empty() && (!ParseInt(v, cl.app.frames) || cl.app.frames < 1))
                cl.error = "--frames needs a whole number of frames above 0, not '" + std::string(v) + "'";
        } else if (a == "--screenshot")
            cl.app.screenshot = value();
        else if (a == "--input-log")
            cl.app.inputLog = value();
        else if (a == "--replay")
            cl.app.replay = value();
        else if (a == "--print-pose")
            CarPoseReport::enabled = true;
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
            cl.bot = true;
        else if (a == "--free-ride")
            cl.freeRide = true;
        else if (a == "--tour") {
            // Zero is accepted here, unlike with --frames, because it means a tour without an end.
            // That is also why "no tour" has to be -1.
            const std::string_view v = value();
            if (cl.error.empty() && !ParseInt(v, cl.tourRaces))
                cl.error = "--tour needs a number of races (0 for no end), not '" + std::string(v) + "'";
        } else if (a == "--tour-sections") {
            // Capital letters only, in any order, and repeats such as "AAB" pass.
            cl.tourSections = value();
            if (cl.error.empty() &&
                (cl.tourSections.empty() || cl.tourSections.find_first_not_of("ABCF") != std::string::npos))
                cl.error = "--tour-sections needs some of the letters A, B, C and F, not '" + cl.tourSections + "'";
        } else if (a == "--stats-every") {
            const std::string_view v = value();
            int seconds = 0;
            if (cl.error.empty() && (!ParseInt(v, seconds) || seconds < 1))
                cl.error = "--stats-every needs a whole number of seconds above 0, not '" + std::string(v) + "'";
            cl.app.statsEvery = seconds;
        } else if (a == "--ghost-demo")
            cl.ghostDemo = true;
        else if (a == "--race") {
            // The three values sit at i + 1 to i + 3, so i + 3 must be a valid index. For "--race
            // 0 down A" alone, i is 0 and there are 4 arguments, which is just enough.
            if (i + 3 >= args.size()) {
                cl.error = "--race needs MAP TYPE SECTION, e.g. --race 0 down A";
                break;
            }
            cl.race = true;
            ParseRace(args[i + 1], args[i + 2], args[i + 3], cl);
            // Skips the three values; the loop's own ++i then moves to the next option.
            i += 3;
        }
        else if (a == "--touch")
            cl.track.touch = value(), cl.trackFlags = true;
        else if (a == "--window") {
            const std::string_view v = value();
            // Splits at the first x, so "1280x720" gives 1280 and 720, and "800x600x2" fails on
            // its second x. The npos test has to come first: npos + 1 wraps to 0, and a lone
            // "1280" would otherwise be read as 1280 by 1280.
            const size_t x = v.find('x');
            if (cl.error.empty() &&
                (x == std::string_view::npos || !ParseInt(v.substr(0, x), cl.app.width) ||
                 !ParseInt(v.substr(x + 1), cl.app.height) || cl.app.width < 320 || cl.app.height < 240))
                cl.error =
                    "--window needs a size like 1280x720 (at least 320x240), not '" + std::string(v) + "'";
        } else
            cl.error = "unknown option '" + std::string(a) + "'";
    }
    // The prefix test lets both "car" and "car/drive" through.
    if (cl.error.empty() && !cl.car.empty() && !cl.sandbox.starts_with("car") && cl.sandbox != "track" && !cl.race)
        cl.error = "--car needs --race, --sandbox car or --sandbox track";
    if (cl.error.empty() && cl.trackFlags && cl.sandbox != "track")
        cl.error = "--map, --section, --uphill and --touch need --sandbox track";
    // With no sandbox at all --bot is fine, since it then drives the races started from the menu
    // or by --race.
    if (cl.error.empty() && cl.bot && !cl.sandbox.empty() && cl.sandbox != "track")
        cl.error = "--bot drives races and the track sandbox, not --sandbox " + cl.sandbox;
    if (cl.error.empty() && cl.tourRaces >= 0 && (cl.race || !cl.sandbox.empty() || !cl.app.replay.empty()))
        cl.error = "--tour plays the game from its menu: not with --race, --sandbox or --replay";
    if (cl.error.empty() && cl.freeRide && !cl.race) cl.error = "--free-ride needs --race";
    if (cl.error.empty() && cl.race && !cl.sandbox.empty()) cl.error = "--race and --sandbox do not go together";
    // The track sandbox receives only its own options, so the shared car and bot are copied in
    // once all arguments are read, wherever they stood.
    cl.track.car = cl.car;
    cl.track.bot = cl.bot;
    if (cl.error.empty() && !cl.app.inputLog.empty() && !cl.app.replay.empty())
        cl.error = "--input-log and --replay cannot be used together";
    if (cl.error.empty() && cl.app.noDraw && !cl.app.headless) cl.error = "--no-draw needs --headless";
    // An accepted --frames is at least 1, so a smaller number here means there is no last frame to
    // take.
    if (cl.error.empty() && !cl.app.screenshot.empty() && cl.app.frames < 1)
        cl.error = "--screenshot needs --frames N (the screenshot is of the last frame)";
    return cl;
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine cl = Parse(argc, argv);
    // Help wins over an error found after it: "--help --bogus" prints the text and returns 0,
    // while "--bogus --help" stops at the first option and is an error. The version is printed
    // only if the whole line was accepted.
    if (cl.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (cl.version && cl.error.empty()) {
        std::printf("zarn %s\n", ZARN_VERSION);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "zarn: %s\n%s", cl.error.c_str(), usage);
        return platform::exitUsage;
    }
    if (cl.profile) {
        // The folder has to be set before prefsFile() is asked for the path. The profile is
        // printed without App::Run.
        if (!cl.app.dataDir.empty()) platform::Paths::SetDataDir(cl.app.dataDir);
        return PrintProfile(platform::Paths::prefsFile(), stdout) ? 0 : platform::exitProfile;
    }

    // Covers --race only; a sandbox's car is passed on unchecked. The comparison must stay the
    // same as in StartRace, or a name could pass here and fail once the app is running.
    if (cl.race && !cl.car.empty()) {
        // A car the catalogue does not know is a bad command line like the others: said before a window
        // opens, with the cars there are.
        if (platform::Status content = GameContent::Load(platform::Paths::contentPath()); !content)
            return platform::ReportStartupFailure(platform::DamagedInstallation(content.error()), !cl.app.headless);
        // Collects every key for the message, for example "Kite, Ember", while looking for a
        // match.
        std::string list;
        bool known = false;
        for (const CarInfo& car : GameContent::Catalogue().cars) {
            known = known || MyUtils::StringUtils::EqualsIgnoreCase(car.key, cl.car);
            list += (list.empty() ? "" : ", ") + car.key;
        }
        if (!known) {
            std::fprintf(stderr, "zarn: --car: no car named '%s' (known: %s)\n%s", cl.car.c_str(), list.c_str(), usage);
            return platform::exitUsage;
        }
    }
    // Comes before all the App::Run calls below, so it applies to a race, a sandbox and the menu
    // alike.
    if (cl.ghostDemo) GhostDemo::Install();
    // The catalogue is read before a window opens: a damaged one is told without a window flashing by.
    auto loadCatalogue = [] {
        // An empty Status means success, so a catalogue already read for the --car check is not
        // read again.
        if (!GameContent::Catalogue().maps.empty()) return platform::Status{};
        return GameContent::Load(platform::Paths::contentPath());
    };
    // The callback refers to cl, which lives in main until Run has returned. Inside, StartRace
    // copies the choices into Info and loads the scene; an error it returns goes back to Run.
    if (cl.race) return platform::App::Run(cl.app, [&] { return StartRace(cl); }, loadCatalogue);
    if (cl.sandbox == "track")
        return platform::App::Run(cl.app, [&] { return LoadTrackSandbox(cl.track); }, loadCatalogue);
    if (!cl.sandbox.empty())
        return platform::App::Run(cl.app, [&] { return LoadSandbox(cl.sandbox, cl.car); }, loadCatalogue);
    // Needed only for the menu's path: StartRace sets the flag itself, and the track sandbox
    // carries it in its options.
    Initializer::botDrives = cl.bot;
    // A copy, because cl is const and the tour still has to add its inputPilot.
    platform::AppConfig app = cl.app;
    if (cl.tourRaces >= 0) {
        // The second value tells the tour whether a --stats-every interval was given. Install
        // comes before Run, so the tour has its settings by the time Pilot can be called.
        GameTour::Install({cl.tourRaces, cl.app.statsEvery > 0, cl.tourSections});
        app.inputPilot = [] { GameTour::Pilot(); };
    }
    return platform::App::Run(
        app,
        [] {
            // Registered before LoadScene, the same order as in StartRace.
            RegisterGameScenes();
            return platform::SceneManager::LoadScene(static_cast<int>(SceneName::Menu));
        },
        loadCatalogue);
}
