// SandboxScenes: the menu scene over demo progress, and the way to a start screen.
#include "game/scenes/SandboxScenes.h"

#include "game/menu/AccountMenu.h"
#include "game/menu/AccountWindows.h"
#include "game/menu/BindingsWindow.h"
#include "game/menu/MainMenu.h"
#include "game/core/Region.h"
#include "game/online/account/MantoAccount.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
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
#include "platform/io/Paths.h"

#include <algorithm>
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

/// A demo record in milliseconds, or -1 for a section never finished.
int RecordOf(int type, int map, int section) {
    const MedalTier tier = best[type][map][section];
    if (tier == MedalTier::None) return -1;
    constexpr int base[4] = {83450, 91080, 107900, 262300};
    return base[section] + map * 1370 + type * 2210 - int(tier) * 850;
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
    }

private:
    bool done = false;
};

void BuildSandbox(platform::Scene& scene) {
    BuildMenuScene(scene);
    GameObject::Create("SandboxStart").AddComponent<SandboxStart>();
}

constexpr const char* screenNames[] = {"maptype", "maps",    "sections", "uphill",   "highscores", "garage", "freeride",
                                       "options", "keys",    "account",  "accountmenu", "signup", "confirm", "toast"};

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
