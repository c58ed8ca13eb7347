#include "game/tour/GameTour.h"

#include "game/core/Info.h"
#include "game/core/SceneName.h"
#include "game/input/AxisInput.h"
#include "game/input/EventController.h"
#include "game/menu/AccountWindows.h"
#include "game/menu/Garage.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/Options.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/race/Initializer.h"
#include "game/race/Menu.h"
#include "game/race/Summary.h"
#include "game/ui/Window.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/GamepadButton.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <bitset>
#include <cstdio>
#include <string>

namespace {

using platform::GamepadButton;

constexpr int sectionsInAll = 9 * 2 * 4;
/// Frames a window is left alone after the navigator came onto it (its grid is built, its tiles settle).
constexpr int settleFrames = 10;
/// Frames the summary stays up before its Leave, and the account window after its awards have played.
constexpr int summaryFrames = 90, afterAwardsFrames = 30;
/// A press lasts this many frames; the next one waits this many after the release.
constexpr int holdFrames = 2, gapFrames = 4;
/// A window without what the tour looks for is left with East after this many frames.
constexpr int lostFrames = 300;

/// One section of the plan: map-major, downhill before uphill, A, B, C, the full route.
struct TourSection {
    int map, type, section;
    static TourSection At(int index) { return {index / 8, (index / 4) % 2, index % 4}; }
    int Index() const { return map * 8 + type * 4 + section; }
};

std::string SectionKey(int map, int type, int section) {
    static constexpr char letters[] = {'A', 'B', 'C', 'F'};
    return std::to_string(map) + (type == 0 ? ":down:" : ":up:") + letters[section & 3];
}

std::string SelectedKey() {
    return SectionKey(Info::map, Info::mapType, Info::mapSection);
}

void Say(const std::string& line) {
    std::fprintf(stderr, "tour: %s\n", line.c_str());
    std::fflush(stderr);
}

struct TourState {
    bool installed = false;
    GameTour::Options options;
    // The pad.
    int held = -1, holdLeft = 0, gap = 0;
    // The window the navigator is on and for how many frames.
    int pageId = 0, settled = 0;
    // The race scene last seen (its handle).
    int sceneHandle = -1;
    int racesFinished = 0;
    int resultMenus = 0;   ///< result menus answered: the way out cycles over next, menu, restart, menu
    int menuReturns = 0;   ///< ways back to the menu: every second one goes on to the main window
    int plan = 0;          ///< the index of the next section to race once every open one is finished
    bool toMain = false;   ///< going back window by window to the main window
    bool settingsDue = false;
    bool settingsSaid = true;
    bool quit = false;
    int awardsDoneAt = -1; ///< the settled frame at which the account window's awards had played
    std::bitset<sectionsInAll> lap; ///< sections finished since the last lap was done
    int laps = 0;
};

TourState tour;

void Press(GamepadButton button) {
    tour.held = int(button);
    tour.holdLeft = holdFrames;
    platform::Input::InjectGamepadButton(0, tour.held, true);
}

bool RacesDone() {
    return tour.options.races > 0 && tour.racesFinished >= tour.options.races;
}

/// The section is one the tour chooses in the menu.
bool Chosen(const TourSection& s) {
    static constexpr char letters[] = {'A', 'B', 'C', 'F'};
    return tour.options.sections.find(letters[s.section]) != std::string::npos &&
           Progress::IsMapUnlocked(s.type, s.map);
}

/// The section to race next: like a player finishing the campaign, the first open section never finished
/// yet while there is one; then the plan's next one in turn.
TourSection Target() {
    for (int i = 0; i < sectionsInAll; ++i) {
        const TourSection s = TourSection::At(i);
        if (Chosen(s) && !Progress::GetMap(s.type, s.map, s.section).IsPlayed()) return s;
    }
    for (int i = 0; i < sectionsInAll; ++i) {
        const TourSection s = TourSection::At((tour.plan + i) % sectionsInAll);
        if (Chosen(s)) return s;
    }
    return {0, 0, 0};
}

/// The navigator's grid position of the image whose object is called `name`.
bool Find(const InputUI::AxisInput& nav, const std::string& name, int& x, int& y, platform::Image*& image) {
    for (int row = 0; row < nav.rowsAmount; ++row) {
        const auto& cells = nav.Row(row);
        for (int column = 0; column < int(cells.size()); ++column)
            if (platform::Image* cell = cells[std::size_t(column)].get(); cell && cell->gameObject().name == name) {
                x = column, y = row, image = cell;
                return true;
            }
    }
    return false;
}

bool Has(const InputUI::AxisInput& nav, const std::string& name) {
    int x = 0, y = 0;
    platform::Image* image = nullptr;
    return Find(nav, name, x, y, image);
}

void Back() {
    Press(GamepadButton::East);
}

/// One step towards the image called `name` (rows first, then along the row), or South once it is
/// selected. True when South was pressed.
bool Go(InputUI::AxisInput& nav, const std::string& name) {
    int x = 0, y = 0;
    platform::Image* image = nullptr;
    if (!Find(nav, name, x, y, image)) {
        if (tour.settled > lostFrames) {
            Say("no '" + name + "' on this window: back");
            tour.settled = 0;
            Back();
        }
        return false;
    }
    if (nav.SelectedImage() == image) {
        Press(GamepadButton::South);
        return true;
    }
    if (nav.currentY != y)
        Press(y > nav.currentY ? GamepadButton::DpadDown : GamepadButton::DpadUp);
    else
        Press(x > nav.currentX ? GamepadButton::DpadRight : GamepadButton::DpadLeft);
    return false;
}

void SaySummary(const Summary& summary) {
    const Summary::Outcome& shown = summary.Result();
    const Progress::Map& entry = Progress::GetMap(Info::mapType, Info::map, Info::mapSection);
    Say("summary shown " + SelectedKey() + " time " + shown.timeText + " score " + std::to_string(shown.score) +
        " record " + std::to_string(entry.Record()) + " medals " + std::to_string(entry.medal.ToInt()) + " exp " +
        std::to_string(Progress::Exp()) + " ghost " + std::to_string(Progress::GhostScore()));
}

/// The race's windows: the summary, the account window's awards, the result menu.
void RaceWindow(::Window& window, InputUI::AxisInput& nav) {
    if (auto* summary = dynamic_cast<Summary*>(&window)) {
        if (tour.settled == settleFrames) {
            SaySummary(*summary);
            ++tour.racesFinished;
            const int raced = TourSection{Info::map, Info::mapType, Info::mapSection}.Index();
            tour.lap.set(std::size_t(raced));
            bool lapDone = true;
            for (int i = 0; i < sectionsInAll && lapDone; ++i)
                lapDone = !Chosen(TourSection::At(i)) || tour.lap.test(std::size_t(i));
            if (lapDone) {
                Say("lap " + std::to_string(++tour.laps) + " done");
                tour.lap.reset();
            }
            tour.plan = (raced + 1) % sectionsInAll;
            if (tour.racesFinished % 3 == 1) tour.settingsDue = true;
        }
        if (tour.settled >= summaryFrames) Go(nav, "Button Leave");
        return;
    }
    if (auto* account = dynamic_cast<MainMenu::Account*>(&window)) {
        if (tour.awardsDoneAt < 0 && !account->Animating()) {
            tour.awardsDoneAt = tour.settled;
            Say("awards done");
        }
        if (tour.awardsDoneAt >= 0 && tour.settled >= tour.awardsDoneAt + afterAwardsFrames)
            Go(nav, "Button Continue");
        return;
    }
    if (auto* menu = dynamic_cast<Menu*>(&window)) {
        if (platform::Text* title = menu->title.get(); title && title->text == "Paused") {
            Go(nav, "Button Continue");
            return;
        }
        // Next section, back to the menu, Restart, back to the menu, and again.
        const int way = RacesDone() ? 1 : tour.resultMenus % 4;
        const char* button = way == 0 && Has(nav, "Button Continue") ? "Button Continue"
                             : way == 2                              ? "Button Restart"
                                                                     : "Button Quit";
        if (Go(nav, button)) {
            ++tour.resultMenus;
            const std::string chosen = button;
            if (chosen == "Button Continue") {
                Say("result menu next");
            } else if (chosen == "Button Restart") {
                Say("result menu restart");
                Say("race " + SelectedKey() + " restarted");
            } else {
                Say("result menu menu");
                // All the way back every second time, and when the main window has something to do.
                tour.toMain = tour.menuReturns++ % 2 == 1 || tour.settingsDue || RacesDone();
            }
        }
        return;
    }
    Back();
}

/// The menu's windows: the main window, the map types, maps and sections, the garage, the options.
void MenuWindow(::Window& window, InputUI::AxisInput& nav) {
    using namespace MainMenu;
    const TourSection target = Target();
    if (dynamic_cast<MainScreen*>(&window)) {
        tour.toMain = false;
        if (RacesDone()) {
            if (Go(nav, "Button Quit")) {
                Say("quit");
                tour.quit = true;
            }
        } else {
            Go(nav, tour.settingsDue ? "Button Options" : "Button Campaign");
        }
        return;
    }
    if (auto* option = dynamic_cast<Options::Option*>(&window)) {
        if (option->kind == Options::Kind::CarGhost) {
            Go(nav, "Your");
        } else if (option->kind == Options::Kind::MeasureUnit && tour.settingsDue) {
            const std::vector<std::string> values = Options::Values(option->kind);
            const int next = (option->CurrentId() + 1) % int(values.size());
            // Said before the press: a watcher that sees this line and not the next knows either value
            // may be the one stored.
            if (platform::Image* selected = nav.SelectedImage();
                selected && selected->gameObject().name == values[std::size_t(next)])
                Say("settings changing MeasureUnit " + std::to_string(next));
            if (Go(nav, values[std::size_t(next)])) {
                tour.settingsDue = false;
                tour.settingsSaid = false;
            }
        } else {
            Back();
        }
        return;
    }
    if (Has(nav, "Button Speed unit")) { // the options window
        if (tour.settingsDue)
            Go(nav, "Button Speed unit");
        else
            Back();
        return;
    }
    if (dynamic_cast<Garage*>(&window)) {
        if (tour.toMain)
            Back();
        else
            Go(nav, "Button Select");
        return;
    }
    if (dynamic_cast<SectionsScreen*>(&window)) {
        if (tour.toMain || Info::map != target.map || Info::mapType != target.type)
            Back();
        else
            Go(nav, SectionName(target.section));
        return;
    }
    if (Has(nav, MapTitle(0))) {
        if (tour.toMain || Info::mapType != target.type)
            Back();
        else
            Go(nav, MapTitle(target.map));
        return;
    }
    if (Has(nav, "Downhill")) {
        if (tour.toMain)
            Back();
        else
            Go(nav, target.type == 0 ? "Downhill" : "Uphill");
        return;
    }
    // The first start's windows, messages, questions: the way back (a question's No).
    Back();
}

void WatchScene() {
    platform::Scene& scene = platform::SceneManager::GetActiveScene();
    if (scene.handle() == tour.sceneHandle) return;
    tour.sceneHandle = scene.handle();
    if (scene.buildIndex() == int(SceneName::Game)) Say("race " + SelectedKey() + " started");
    if (scene.buildIndex() == int(SceneName::Menu)) {
        Say("menu shown");
        if (tour.options.statsAtMenu)
            std::fprintf(stderr, "stats at menu: %s\n", platform::App::StatsLine(platform::App::secondsRunning()).c_str() + 7);
    }
}

} // namespace

void GameTour::Install(const Options& options) {
    tour = TourState();
    tour.installed = true;
    tour.options = options;
    Initializer::botDrives = true;
}

void GameTour::Pilot() {
    if (!tour.installed) return;
    if (tour.held >= 0) {
        if (--tour.holdLeft <= 0) {
            platform::Input::InjectGamepadButton(0, tour.held, false);
            tour.held = -1;
            tour.gap = gapFrames;
        }
        return;
    }
    WatchScene();
    if (!tour.settingsSaid) {
        tour.settingsSaid = true;
        Say("settings changed MeasureUnit " + std::to_string(int(Preference::measureUnit)));
    }
    if (tour.gap > 0) {
        --tour.gap;
        return;
    }
    if (tour.quit) return;
    platform::GameObject* page = InputUI::EventController::CurrentPage();
    InputUI::AxisInput* nav = InputUI::EventController::GetAxisInput();
    if (!page || !nav || !InputUI::EventController::active || !nav->isActiveAndEnabled() || nav->blockade ||
        InputUI::EventController::locked) {
        tour.pageId = 0;
        tour.settled = 0;
        return;
    }
    if (page->GetInstanceID() != tour.pageId) {
        tour.pageId = page->GetInstanceID();
        tour.settled = 0;
        tour.awardsDoneAt = -1;
        if (auto* account = page->GetComponent<MainMenu::Account>(); account && account->Animating())
            Say("awards playing");
    }
    if (++tour.settled < settleFrames) return;
    ::Window* window = page->GetComponent<::Window>();
    if (!window) return;
    auto* menuWindow = dynamic_cast<MainMenu::Window*>(window);
    const bool inRace = platform::SceneManager::GetActiveScene().buildIndex() == int(SceneName::Game);
    if (inRace && !(menuWindow && menuWindow->Menu())) {
        RaceWindow(*window, *nav);
    } else {
        MenuWindow(*window, *nav);
    }
}
