// UI: the race HUD: the speed in the player's unit, the race clock, the damage box tinted by the damage,
// the mini map, the touch pause button, and the race scene's window stack, on which the countdown, the
// race menu, the summary, the account window and messages open. It is also the progress display of the
// web requests made in the race (the online score table).
#pragma once

#include "game/online/web/IConnectionController.h"
#include "game/ui/WindowsController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

#include <memory>
#include <string>

class Exp;
class MiniMap;
class Timer;

namespace platform {
class GameObject;
class Image;
class Prefab;
class Text;
class Transform;
} // namespace platform

class UI : public platform::Component, public Common::Server::Web::IConnectionController {
public:
    /// The HUD's boxes on the 1920 x 1080 sheet (x, y, w, h; y down): with a touch scheme the top row
    /// holds everything and the lower half stays free for thumbs; otherwise the mini map and the clock
    /// are at the top and the damage and the speed at the bottom right.
    struct Layout {
        float pause[4], map[4], clock[4], damage[4], speed[4];
    };
    static const Layout& LayoutFor(bool touch);

    // Set by the scene.
    platform::Ref<platform::Transform> canvas; ///< the 1920 x 1080 sheet of the windows
    platform::Ref<Timer> timer;                ///< the clock shown

    // Made by Begin.
    platform::Ref<platform::Text> speedometer, unit, timerText;
    platform::Ref<platform::Image> carState;
    platform::Ref<platform::Transform> game; ///< the in-game window: the HUD and the touch controls
    platform::Ref<MiniMap> miniMap;
    platform::Ref<platform::GameObject> pauseButton;
    std::function<void()> onPauseButton; ///< the touch pause button's action

    /// Registers as Library::ui; the window stack (full-screen, with the scene's blocker) with the
    /// in-game window as its first window; the navigator follows the top window and is switched off when
    /// only the in-game window is left.
    void Begin();
    /// The touch layout: the pause button, the map top left, the clock top centre.
    void PrepareForTouch();
    bool IsTouchLayout() const { return touchLayout; }
    /// The in-game window's transform: the parent of the touch controls.
    platform::Transform* InGame() const { return game.get(); }
    /// A copy of `prefab` inside the in-game window of the race's HUD (null without a HUD).
    static platform::GameObject* CreateInGameWindow(const platform::Prefab& prefab);

    /// Once a frame while racing: the speed and the clock.
    void RunUpdate();
    /// Tints the damage box: white to (0.8, 0.8, 0.3) over the first 0.2, then on to (0.8, 0.3, 0.3).
    void UpdateDamage(float value);
    static platform::Color DamageColor(float value);

    void ShowMenu();
    /// Closes the top window.
    void Return();
    void ShowSummary();
    /// Unless in free ride closes the summary; the race menu, the account window over it showing the race's
    /// awards from `exp`, and the back action closing the top window.
    void ShowAccount(const Exp& exp);
    void ShowCommunique(const std::string& message);
    bool IsCommuniqueVisible() const;
    /// Every window over the in-game one closed (a restart).
    void CloseWindows();

    /// The connection status window; returns the HUD as the request's display.
    Common::Server::Web::IConnectionController& OpenConnectionStatus();
    void CloseConnectionStatus() override;
    void ThrowConnectionError(const std::string& error) override;
    void UpdateConnectionStatus(float progress) override;

    WindowsController* Windows() const { return windowsController.get(); }

    void OnDestroy() override;

private:
    void Arrange(const Layout& layout);
    void OnWindowOpen(Window& window);

    std::unique_ptr<WindowsController> windowsController;
    platform::Ref<platform::Transform> mapBox, clockBox, damageBox, speedBox;
    std::string shownClock, shownSpeed;
    bool touchLayout = false;
};
