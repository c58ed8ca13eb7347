#include "game/menu/MainMenu.h"

#include "game/catalogue/RequirementLevelAssigner.h"
#include "game/catalogue/Stock.h"
#include "game/core/AppController.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/Scene.h"
#include "game/core/SoundController.h"
#include "game/input/AxisInput.h"
#include "game/input/EventController.h"
#include "game/input/KeyBindings.h"
#include "game/menu/AccountWindows.h"
#include "game/menu/Communique.h"
#include "game/menu/Garage.h"
#include "game/menu/Highscore.h"
#include "game/menu/Loading.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/Options.h"
#include "game/online/account/MantoAccount.h"
#include "game/online/scores/PendingScores.h"
#include "game/race/Timer.h"
#include "game/persistence/Exp.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/ui/BlockerController.h"
#include "game/ui/Toast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/os/Settings.h"
#include "platform/os/StartupNotices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace MainMenu {

void MainMenu::Awake() {
    instance = this;
}

void MainMenu::OnDestroy() {
    if (windowsController) windowsController->Dispose();
    if (instance.get() == this) instance.reset();
}

void MainMenu::Start() {
    const bool first = Scene::IsFirstScene();
    if (first && Library::stock) RequirementLevelAssigner::Assign(Library::stock->cars);
    if (first) KeyBindings::Load();
    if (first && !demo) {
        // Records the score tables have not received yet go out at start and at every sign-in.
        PendingScores::InstallServices();
        PendingScores::Flush();
    }
    if (first && !demo) {
        platform::Instantiate(AppController::Template());
        TellProfileRepairs(AppController::ProfileLoadReport());
        // What start-up found and the game lives with (no sound device, an unusable server address), told
        // once on the toast after stderr.
        for (const std::string& notice : platform::StartupNotices::Take())
            AppController::Notify(notice, Toast::Kind::Error);
        // Keys and the gamepad do not move through the menu while a touch scheme is selected.
        if (Preference::IsTouchControl()) InputUI::EventController::Lock();
        if (Library::sound) Library::sound->EnableMusic(Preference::music == Preference::Music::Enabled);
        Options::ApplyQuality();
    }

    // Without a sheet to show windows on (a menu made bare, as the start-up's tests do) the run still
    // starts; there is just nothing to show.
    if (platform::Transform* sheet = canvas.get()) {
        windowsController = std::make_unique<WindowsController>(*this, *sheet, BlockerController::main, true);
        windowsController->events.onOpen = [this](::Window& window) { OnWindowOpen(window); };
        windowsController->Create(MenuTemplates::Main());
        // The navigator starts on the main action (the daily-reward chip above it is one step up).
        if (InputUI::AxisInput* navigator = InputUI::EventController::GetAxisInput()) navigator->currentY = 1;
    }

    if (first && !demo) {
        FirstStart();
    } else if (!first && windowsController) {
        // Back from a race: the section window of the map just driven, with its way back below it.
        ShowMapTypes(int(Info::freeRide ? MapSelectionGoal::FreeRide : MapSelectionGoal::Camapign));
        ShowMaps(Info::mapType);
        ShowMapSections(Info::map);
    }
    UpdateDailyRewards();
    platform::Time::targetFrameRate = menuFrameRate;
}

void MainMenu::FirstStart() {
    // The first start after an install opens the quality and the controls choice.
    const std::uint8_t version = AppController::Version();
    if (!windowsController) {
        // Nothing to open windows on.
    } else if (version == 0) {
        ShowGraphicWindow();
        Options::Open(*windowsController, Options::Kind::Control);
    } else if (version <= 2) {
        if (version == 1) ShowGraphicWindow();
        ShowLoginWindow();
        ShowCommunique("Hi!\nWe have bad news. All old accounts have been lost. Please create a new one.\n\n"
                       "Sorry for the trouble!");
    }
    if (windowsController && !::MantoAccount::Exists() && (version == 0 || version > 2) &&
        AppController::RunId() <= 1)
        ShowLoginWindow();
    Progress::LoadLeftDailyRewards();
    Progress::SetLeftDailyRewards(Storage::Get(StringCell::LastPlayed), [this] { UpdateDailyRewards(); });
}

void MainMenu::Update() {
    // With a touch scheme the navigator is locked, but Escape (a phone's back key) still goes back.
    if (InputUI::EventController::locked &&
        (platform::Input::GetKeyDown(platform::KeyCode::Escape) ||
         platform::Input::GetGamepadButtonDown(0, 1)))
        Return();
}

void MainMenu::OnWindowOpen(::Window& window) {
    InputUI::EventController::SwitchPage(window.gameObject());
    // An option window opens with the focus on the value now stored.
    if (auto* option = dynamic_cast<Options::Option*>(&window))
        if (InputUI::AxisInput* navigator = InputUI::EventController::GetAxisInput()) {
            const int id = option->CurrentId();
            if (id >= 0 && id < int(option->tiles.size())) {
                navigator->currentX = id % Options::perRow;
                navigator->currentY = id / Options::perRow;
            }
        }
    InputUI::EventController::OnCancel([] {
        if (MainMenu* menu = Instance()) menu->Return();
    });
    // A popup shows over the screen it came from: the stack hid that screen, the player still sees it
    // (behind the blocker, which takes every pointer).
    if (windowsController)
        for (::Window* w = windowsController->LastWindow(); w; w = w->Owner()) {
            if (w->Popup()) continue;
            if (!w->gameObject().activeSelf()) w->gameObject().SetActive(true);
            break;
        }
    // The backdrop follows the top full-screen window.
    if (platform::Image* image = backdrop.get(); image && windowsController) {
        Screen* screen = nullptr;
        for (::Window* w = windowsController->LastWindow(); w && !screen; w = w->Owner())
            screen = dynamic_cast<Screen*>(w);
        image->sprite = screen && screen->backdrop ? screen->backdrop : LookSprites::Backdrop(LandStyle::Night);
        image->SetEnabled(!(screen && screen->showsStage));
    }
}

// ---- the map selection ----------------------------------------------------------------------------------

void MainMenu::ShowMapTypes(int id) {
    mapSelectionGoal = MapSelectionGoal(id);
    Info::freeRide = id == int(MapSelectionGoal::FreeRide);
    windowsController->Create(MenuTemplates::MapTypes());
}

void MainMenu::ShowMaps(int mapType) {
    Info::mapType = mapType;
    windowsController->Create(MenuTemplates::Maps());
}

void MainMenu::ShowMapSections(int map) {
    Info::map = map;
    windowsController->Create(MenuTemplates::Sections());
}

void MainMenu::SelectMapSection(int mapSection) {
    Info::mapSection = mapSection;
    if (mapSelectionGoal == MapSelectionGoal::Highscore) {
        LoadHighscore();
        return;
    }
    ShowGarageWindow();
}

void MainMenu::LoadHighscore() {
    windowsController->Create(Highscore::Template());
}

void MainMenu::ShowGarageWindow() {
    Window& garage = static_cast<Window&>(windowsController->Create(Garage::Template()));
    garage.onReturn = [this] {
        // Confirmed in the garage: it stays open under what comes next.
        const Preference::CarGhost ghost = Preference::carGhost;
        if (mapSelectionGoal != MapSelectionGoal::Camapign || ghost == Preference::CarGhost::Disabled ||
            ghost == Preference::CarGhost::Your || ghost == Preference::CarGhost::Fastest)
            LoadMapWithTutorialOffer();
        else
            ShowCarGhostQuestion();
        return false;
    };
}

void MainMenu::ShowCarGhostQuestion() {
    Window& question = Options::Open(*windowsController, Options::Kind::CarGhost);
    question.onReturn = [this] {
        LoadMapWithTutorialOffer();
        return false;
    };
}

void MainMenu::LoadMapWithTutorialOffer() {
    const std::string address = platform::Settings::GetString("tutorialAddress");
    // Without an address there is no video to offer.
    if (Storage::Get(BoolCell::VideoTutorialShown) || address.empty()) {
        LoadMap();
        return;
    }
    Storage::Set(BoolCell::VideoTutorialShown, true);
    ShowConfirmDialog(ConfirmDialog::Data(
        "Tutorial",
        "Would you like to watch a video tutorial?\n(Available anytime on youtube and highly recommended)",
        [address] {
            if (platform::Status opened = platform::Application::OpenURL(address); !opened)
                platform::Log::Warning("tutorial: " + opened.error());
        },
        [this] { LoadMap(); }));
}

void MainMenu::LoadMap() {
    ShowCommunique("Loading");
    InputUI::EventController::Disable();
    platform::Time::targetFrameRate = Preference::FPSLimit();
    if (platform::Status loaded = Scene::TryLoad(SceneName::Game); !loaded) {
        // The player is not left on "Loading" with the keys switched off: the menu comes back and says so.
        platform::Log::Error("the race could not be loaded: " + loaded.error());
        Return();
        platform::Time::targetFrameRate = menuFrameRate;
        InputUI::EventController::Enable();
        ShowCommunique("The race could not be loaded.");
    }
}

// ---- windows --------------------------------------------------------------------------------------------

void MainMenu::ShowOptions() {
    windowsController->Create(Options::OptionsTemplate());
}

void MainMenu::ShowGameplayWindow() {
    windowsController->Create(Options::GameplayTemplate());
}

void MainMenu::ShowGraphicWindow() {
    windowsController->Create(Options::GraphicTemplate());
}

void MainMenu::ShowAccountWindow(bool mapEnd) {
    if (mapEnd || ::MantoAccount::isSignedIn) {
        auto& account = windowsController->Create<Account>(Account::Template());
        account.ShowAccount(mapEnd, Exp::Get());
        return;
    }
    ShowLoginWindow();
}

void MainMenu::ShowLoginWindow() {
    // The flow has its own stack over the menu; when it ends the navigator comes back to the menu.
    // The back action goes to the menu again too: the flow had taken it for its own windows.
    Common::Account::AccountHelper::Begin(*this, *canvas, [] {
        if (MainMenu* menu = Instance())
            if (platform::GameObject* page = menu->GetCurrentWindow()) InputUI::EventController::SwitchPage(*page);
        InputUI::EventController::OnCancel([] {
            if (MainMenu* menu = Instance()) menu->Return();
        });
    });
}

void MainMenu::ShowCommunique(const std::string& text) {
    auto& window = windowsController->Create<Communique>(MenuTemplates::Communique());
    window.SetMessage(text);
}

ConfirmDialog& MainMenu::ShowConfirmDialog(ConfirmDialog::Data data) {
    auto& dialog = windowsController->Create<ConfirmDialog>(MenuTemplates::ConfirmDialog());
    dialog.SetAction(std::move(data));
    return dialog;
}

void MainMenu::Return() {
    if (windowsController && !windowsController->IsEmpty()) windowsController->Return();
}

void MainMenu::Quit() {
    platform::Application::Quit();
}

void MainMenu::CompleteAction(Window& window) {
    if (!window.onReturn || window.onReturn()) Return();
}

platform::GameObject* MainMenu::GetCurrentWindow() const {
    ::Window* last = windowsController ? windowsController->LastWindow() : nullptr;
    return last ? &last->gameObject() : nullptr;
}

void MainMenu::TellProfileRepairs(const LoadReport& report) {
    if (!report.SetAside()) return;
    bool replaced = false;
    for (const LoadReport::Entry& entry : report.unreadable)
        replaced = replaced || !entry.backupKey.empty();
    AppController::Notify(replaced
                              ? "Part of your profile could not be read and was started again; the old "
                                "copy was kept"
                              : "Part of your profile was damaged and has been repaired; the old copy was "
                                "kept",
                          replaced ? Toast::Kind::Error : Toast::Kind::Information);
}

void MainMenu::UpdateDailyRewards() {
    dailyRewardsText = "Daily rewards: " + std::to_string(Progress::leftDailyRewards);
    if (!windowsController) return;
    if (auto* main = dynamic_cast<MainScreen*>(windowsController->FindInstance(MenuTemplates::Main())))
        if (platform::Text* count = main->rewardsCount.get()) count->text = std::to_string(Progress::leftDailyRewards);
}

// ---- the connection controller --------------------------------------------------------------------------

Common::Server::Web::IConnectionController& MainMenu::OpenConnectionStatus() {
    windowsController->Create(MenuTemplates::Loading());
    return *this;
}

void MainMenu::UpdateConnectionStatus(float progress) {
    if (auto* loading = dynamic_cast<Loading*>(windowsController->FindInstance(MenuTemplates::Loading())))
        loading->UpdateStatus(progress);
}

void MainMenu::CloseConnectionStatus() {
    // The loading window cannot be closed by the back action, so it is closed by name.
    if (!windowsController) return;
    if (::Window* loading = windowsController->FindInstance(MenuTemplates::Loading()); loading && loading->IsOpen())
        windowsController->Close(*loading);
}

void MainMenu::ThrowConnectionError(const std::string& error) {
    ShowCommunique(error);
}

// ---- what the screens show ------------------------------------------------------------------------------

std::array<int, 4> MainMenu::MedalTotals(int mapType, int mapFrom, int mapTo) {
    std::array<int, 4> totals{};
    for (int map = mapFrom; map <= mapTo; ++map)
        for (int section = 0; section < 4; ++section) {
            const Progress::Medal medal = Progress::GetMap(mapType, map, section).medal;
            for (int tier = 0; tier < 4; ++tier)
                totals[std::size_t(3 - tier)] += medal.Get(tier);
        }
    return totals;
}

std::string MainMenu::ClockText(int score) {
    return Timer::ConvertScoreToMinutes(score);
}

} // namespace MainMenu
