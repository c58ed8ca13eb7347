// MainMenu: the controller of the menu scene. On the first scene of a run it starts the application
// (the application controller, the skins' level requirements, music) and renews the daily rewards. It
// owns the menu's window stack and leads the player from the main window through the map type, the map
// and the section to the garage and into the race, and opens the option windows. Back from a race it
// rebuilds the path to the section just driven.
#pragma once

#include "game/online/web/IConnectionController.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/WindowsController.h"
#include "game/persistence/LoadReport.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
class Image;
class Transform;
} // namespace platform

namespace MainMenu {

class Window;

class MainMenu : public platform::Component, public Common::Server::Web::IConnectionController {
public:
    /// What the map selection is for.
    enum class MapSelectionGoal : int {
        Camapign = 0,  ///< medals and records: tiles show medal counters and section medals
        Highscore = 1, ///< the score tables: tiles show the player's best section times
        FreeRide = 2,  ///< a free ride with a car of the player's choice: tiles show nothing extra
    };

    /// The menu's frame rate (its screens change rarely; an idle menu must cost next to nothing).
    static constexpr int menuFrameRate = 30;

    /// The sandbox's menu: the windows over demo progress held in memory; the application controller is
    /// not made and no first-start window opens.
    static inline bool demo = false;

    /// The parent of the menu's windows (the 1920 x 1080 sheet); set by the scene.
    platform::Ref<platform::Transform> canvas;
    /// The picture over the whole screen behind the windows; set by the scene.
    platform::Ref<platform::Image> backdrop;
    MapSelectionGoal mapSelectionGoal = MapSelectionGoal::Camapign;
    std::unique_ptr<WindowsController> windowsController;

    /// The menu of the current scene, or null.
    static MainMenu* Instance() { return instance.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- the map selection ------------------------------------------------------------------------------
    /// Opens the map-type window for the goal `id` (0 campaign, 1 highscores, 2 free ride).
    void ShowMapTypes(int id);
    void ShowMaps(int mapType);
    void ShowMapSections(int map);
    /// Chooses the section: the score tables, or the garage and from there the race.
    void SelectMapSection(int mapSection);
    /// Loads the race after the one-time tutorial offer.
    void LoadMapWithTutorialOffer();
    /// "Loading", the navigator off, the race's frame rate, and the race scene.
    void LoadMap();

    // ---- windows ----------------------------------------------------------------------------------------
    void ShowOptions();
    void ShowGameplayWindow();
    void ShowGraphicWindow();
    void ShowGarageWindow();
    /// The account window when signed in, else the sign-in flow.
    void ShowAccountWindow(bool mapEnd);
    /// Starts the sign-in flow on a stack of its own.
    void ShowLoginWindow();
    void ShowCarGhostQuestion();
    void ShowCommunique(const std::string& text);
    /// Opens the online score table of the selected section.
    void LoadHighscore();
    ConfirmDialog& ShowConfirmDialog(ConfirmDialog::Data data);
    /// The stack's back action.
    void Return();
    void Quit();
    /// Asks the window's onReturn; goes back unless it answers false.
    void CompleteAction(Window& window);
    /// The scene object of the stack's last window (null when empty).
    platform::GameObject* GetCurrentWindow() const;

    /// Tells the player once, on the toast, when loading the profile kept something aside (a record
    /// mended, or one replaced by a fresh record); nothing when the profile read cleanly.
    static void TellProfileRepairs(const LoadReport& report);
    /// Writes "Daily rewards: " and the number left into the counter.
    void UpdateDailyRewards();
    const std::string& DailyRewardsText() const { return dailyRewardsText; }

    // ---- the connection controller of web requests started from the menu --------------------------------
    /// Opens the loading window and returns the menu as the request's display.
    Common::Server::Web::IConnectionController& OpenConnectionStatus();
    void UpdateConnectionStatus(float progress) override;
    void CloseConnectionStatus() override;
    void ThrowConnectionError(const std::string& error) override;

    // ---- what the screens show --------------------------------------------------------------------------
    /// Sections holding at least a bronze, silver, gold and platinum medal over maps [mapFrom, mapTo] of
    /// one map type, in the counters' order: platinum, gold, silver, bronze.
    static std::array<int, 4> MedalTotals(int mapType, int mapFrom, int mapTo);
    /// The clock's text of a score (game-time milliseconds) as the real time the player drove:
    /// "01:23.45".
    static std::string ClockText(int score);

private:
    /// The navigator follows the window on top, the back control and the backdrop follow the stack.
    void OnWindowOpen(::Window& window);
    void FirstStart();

    static inline platform::Ref<MainMenu> instance;
    std::string dailyRewardsText;
};

} // namespace MainMenu
