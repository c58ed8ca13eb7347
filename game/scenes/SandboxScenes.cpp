// SandboxScenes: the menu scene over demo progress, and the way to a start screen.
#include "game/scenes/SandboxScenes.h"

#include "game/menu/AccountMenu.h"
#include "game/menu/AccountWindows.h"
#include "game/menu/BindingsWindow.h"
#include "game/menu/Communique.h"
#include "game/menu/Highscore.h"
#include "game/menu/MainMenu.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/online/account/MantoAccount.h"
#include "game/online/web/Response.h"
#include "game/persistence/Award.h"
#include "game/persistence/Exp.h"
#include "game/core/Region.h"
#include "game/online/account/MantoAccount.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/race/Controller.h"
#include "game/race/Countdown.h"
#include "game/race/Menu.h"
#include "game/race/Summary.h"
#include "game/race/Timer.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/LookSprites.h"
#include "platform/ui/Image.h"
#include "game/sandbox/CarSandbox.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScene.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/WindowsController.h"
#include "game/ui/look/MedalTier.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Paths.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using platform::GameObject;

constexpr int sandboxBuildIndex = 1000;
constexpr const char* sandboxSceneName = "sandbox-ui";

// ---- demo progress ----------------------------------------------------------------------------------------

constexpr MedalTier N = MedalTier::None, B = MedalTier::Bronze, S = MedalTier::Silver, G = MedalTier::Gold,
                    P = MedalTier::Platinum;
/// The best medal of every section: [type][map][section A, B, C, full route].
constexpr MedalTier best[2][9][4] = {{{P, G, S, G},
                                      {G, S, B, N},
                                      {S, B, N, B},
                                      {G, G, S, N},
                                      {B, S, N, N},
                                      {N, N, N, N},
                                      {B, N, N, N},
                                      {N, N, N, N},
                                      {N, N, N, N}},
                                     {{G, S, B, N},
                                      {S, S, N, N},
                                      {B, B, N, N},
                                      {S, B, N, N},
                                      {B, N, N, N},
                                      {N, N, N, N},
                                      {N, N, N, N},
                                      {N, N, N, N},
                                      {N, N, N, N}}};

/// A demo record (a score), or -1 for a section never finished.
int RecordOf(int type, int map, int section) {
    const MedalTier tier = best[type][map][section];
    if (tier == MedalTier::None) return -1;
    constexpr int base[4] = {83450, 91080, 107900, 262300};
    // The times as the player sees them, kept as scores: game-time milliseconds (0.7 of real time).
    return int(std::lrint((base[section] + map * 1370 + type * 2210 - int(tier) * 850) * 0.7));
}

const MedalTier (&Best())[2][9][4] {
    return best;
}

/// Writes the demo's medals and records into the progress held in memory (nothing is stored).
void ApplyDemoProgress() {
    for (int type = 0; type < 2; ++type)
        for (int map = 0; map < 9; ++map)
            for (int section = 0; section < 4; ++section) {
                Progress::Map& entry = Progress::GetMap(type, map, section);
                entry = Progress::Map();
                const int tier = int(Best()[type][map][section]);
                for (int k = 0; k < tier; ++k)
                    entry.medal.Set(k, 1);
                entry.SetRecord(std::max(0, RecordOf(type, map, section)));
            }
    Progress::leftDailyRewards = 3;
}

/// The race's windows over a softened land, as they would stand over a race: the countdown, the summary
/// (a new record with gold, or the standing record with silver: previews, nothing is granted or saved),
/// the pause menu and the result menu (the last unlocked section: no Continue).
void ShowRaceWindow(WindowsController& stack, const std::string& start) {
    platform::Transform* container = stack.Container();
    if (!container) return;
    GameObject& backdrop = Look::Stretched("RaceBackdrop", *container);
    backdrop.transform().SetAsFirstSibling();
    auto& picture = backdrop.AddComponent<platform::Image>();
    picture.sprite = LookSprites::Backdrop(LandStyle::Pines);
    picture.raycastTarget = false;
    Info::map = start == "result-menu" ? 4 : 1;
    Info::mapType = 0;
    Info::mapSection = start == "result-menu" ? 3 : 1;
    if (start == "countdown") {
        platform::Time::timeScale = 0.7f; // the race's: each word one real second
        GameObject& rig = GameObject::Create("CountdownRig");
        GameObject& car = GameObject::Create("CountdownCar");
        Countdown::Begin(stack, rig.transform(), car.transform(), nullptr, nullptr);
    } else if (start == "summary" || start == "summary-standing") {
        const bool record = start == "summary";
        Summary::Outcome shown;
        shown.medalCount = record ? 3 : 2;
        shown.newRecord = record;
        shown.recordText = record ? "New record!" : Timer::ConvertScoreToMinutes(57470);
        shown.timeText = Timer::ConvertScoreToMinutes(record ? 58415 : 61334);
        stack.Create<Summary>(Summary::Template()).Preview(shown);
    } else {
        auto& controller = GameObject::Create("SandboxRace").AddComponent<Controller>();
        controller.racePhase = start == "result-menu" ? RacePhase::Finished : RacePhase::Started;
        controller.pause = start != "result-menu";
        Library::controller = &controller;
        stack.Create(Menu::Template());
    }
}

/// A score table reply of eight players, the demo player on the fourth row.
std::string DemoTable() {
    const std::pair<const char*, int> rows[] = {{"Sideways", 56420}, {"KiteRunner", 57110}, {"DriftFox", 57985},
                                                {"You", 58260},      {"Tarmac Tom", 59030}, {"Nightshift", 60400},
                                                {"Gravel", 61770},   {"Pine", 63120}};
    std::string text;
    int place = 1;
    for (const auto& [nick, score] : rows)
        text += std::to_string(place++) + "\t" + std::to_string(score) + "\t" + nick + "\n";
    return text;
}

/// Opens the way to the sandbox's start screen once the menu has made its stack.
class SandboxStart : public platform::Component {
public:
    static inline std::string startScreen;

    void Update() override {
        MainMenu::MainMenu* menu = MainMenu::MainMenu::Instance();
        if (done || !menu || !menu->windowsController) return;
        done = true;
        const std::string start = startScreen;
        using Goal = MainMenu::MainMenu::MapSelectionGoal;
        if (start == "maptype" || start == "maps" || start == "sections" || start == "uphill")
            menu->ShowMapTypes(int(Goal::Camapign));
        if (start == "maps" || start == "sections") menu->ShowMaps(0);
        if (start == "uphill") menu->ShowMaps(1);
        if (start == "sections" || start == "uphill") menu->ShowMapSections(1);
        if (start == "highscores") {
            menu->ShowMapTypes(int(Goal::Highscore));
            menu->ShowMaps(0);
            menu->ShowMapSections(1);
        }
        if (start == "garage" || start == "freeride") {
            menu->ShowMapTypes(int(start == "garage" ? Goal::Camapign : Goal::FreeRide));
            menu->ShowMaps(0);
            menu->ShowMapSections(0);
            menu->SelectMapSection(0);
        }
        if (start == "options" || start == "keys") menu->ShowOptions();
        if (start == "keys") menu->windowsController->Create(MainMenu::BindingsWindow::Template());
        if (start == "account" || start == "signup") menu->ShowAccountWindow(false);
        if (start == "accountmenu") {
            // A demo player signed in in memory only (nothing is stored, nothing is sent).
            MantoAccount::isSignedIn = true;
            MantoAccount::nick = "driftfox";
            if (auto* main = dynamic_cast<MainMenu::MainScreen*>(menu->windowsController->LastWindow()))
                if (Common::Account::AccountMenu* account = main->accountMenu.get()) account->OnClick();
        }
        if (start == "signup")
            if (WindowsController* flow = Common::Account::AccountHelper::Stack())
                if (auto* signIn = dynamic_cast<Common::Account::SignInWindow*>(flow->LastWindow()))
                    signIn->OpenSignUpWindow();
        if (start == "confirm")
            menu->ShowConfirmDialog(ConfirmDialog::Data(
                "Tutorial",
                "Would you like to watch a video tutorial?\n(Available anytime on youtube and highly recommended)",
                nullptr, nullptr));
        if (start == "toast") Toast::Show("Settings saved", Toast::Kind::Success);
        if (start == "countdown" || start == "summary" || start == "summary-standing" || start == "race-menu" ||
            start == "result-menu")
            ShowRaceWindow(*menu->windowsController, start);
        if (start == "highscore") {
            menu->ShowMapTypes(int(Goal::Highscore));
            menu->ShowMaps(0);
            menu->ShowMapSections(1);
            menu->SelectMapSection(0);
            // No service here: the request's message goes, and a demo table stands in for the reply.
            if (dynamic_cast<MainMenu::Communique*>(menu->windowsController->LastWindow())) menu->Return();
            if (auto* table = dynamic_cast<MainMenu::Highscore*>(menu->windowsController->LastWindow())) {
                // Signed in as "You" only while the table is written, to show the player's row.
                const bool signedIn = MantoAccount::isSignedIn;
                const std::string nick = MantoAccount::nick;
                MantoAccount::isSignedIn = true;
                MantoAccount::nick = "You";
                table->Show(Common::Server::Web::Response(DemoTable()));
                MantoAccount::isSignedIn = signedIn;
                MantoAccount::nick = nick;
            }
        }
        if (start == "account-race") {
            // The race-end form over the menu, with a race's awards: one of them crosses a level.
            Info::awards.clear();
            Award::RouteCompleted();
            Award::FirstFewWins(3);
            Award::GoldMedal();
            auto& account = menu->windowsController->Create<MainMenu::Account>(MainMenu::Account::Template());
            account.ShowAccount(true, Exp(2080 * 11 + 1200));
        }
    }

private:
    bool done = false;
};

void BuildSandbox(platform::Scene& scene) {
    BuildMenuScene(scene);
    GameObject::Create("SandboxStart").AddComponent<SandboxStart>();
}

constexpr const char* screenNames[] = {"maptype",   "maps",      "sections",    "uphill",           "highscores",
                                       "garage",    "freeride",  "options",     "keys",             "account",
                                       "accountmenu", "signup",  "confirm",     "toast",            "highscore",
                                       "account-race", "countdown", "summary",  "summary-standing", "race-menu",
                                       "result-menu"};

} // namespace

void RegisterSandboxScenes() {
    platform::SceneManager::RegisterScene(sandboxBuildIndex, sandboxSceneName, BuildSandbox);
}

std::vector<std::string> SandboxNames() {
    std::vector<std::string> names{"ui"};
    for (const char* screen : screenNames)
        names.push_back(std::string("ui/") + screen);
    for (std::string& name : CarSandboxNames())
        names.push_back(std::move(name));
    return names;
}

platform::Status LoadSandbox(std::string_view name, std::string_view car) {
    if (name.starts_with("car")) return LoadCarSandbox(name, car);
    std::string start;
    bool known = name == "ui";
    for (const char* screen : screenNames)
        if (name == std::string("ui/") + screen) {
            known = true;
            start = screen;
        }
    if (!known) {
        std::string list;
        for (const std::string& n : SandboxNames())
            list += (list.empty() ? "" : ", ") + n;
        return platform::Error{"no sandbox named '" + std::string(name) + "' (known: " + list + ")"};
    }
    if (GameContent::Catalogue().cars.empty())
        if (platform::Status loaded = GameContent::Load(platform::Paths::contentPath()); !loaded) return loaded;
    RegisterGameScenes();
    RegisterSandboxScenes(); // registering again replaces the same builder
    ApplyDemoProgress();
    // Every sandbox starts signed out (ui/accountmenu signs a demo player in, in memory only).
    MantoAccount::Reset();
    // The player's settings as stored in the sandbox's data folder (the options change them there).
    (void)Preference::Load();
    Region::SetMeasure();
    MainMenu::MainMenu::demo = true;
    SandboxStart::startScreen = start;
    return platform::SceneManager::LoadScene(sandboxBuildIndex);
}
