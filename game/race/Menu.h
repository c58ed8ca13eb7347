// Menu: the race menu. During the race it is the pause menu (Continue resumes, Restart, Quit); after the
// finish it is the result menu under the account window, whose Continue goes on to the next section and
// shows only when there is one and it is open.
#pragma once

#include "game/ui/Window.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Prefab;
class Text;
} // namespace platform
class Controller;

class Menu : public Window {
public:
    static const platform::Prefab& Template();

    /// Whether the result menu offers Continue for the selection (Info): a next section exists and it
    /// is unlocked.
    static bool ContinueAfterFinish();

    /// Paused: back to the race (the controller's Pause). Finished: the next section.
    void Continue();
    /// The section again: the race's quitting (time scale, lamps), the menus' keys off, then the restart.
    void Restart();
    /// Back to the menu scene, after the race's quitting.
    void QuitGame();

    /// Set when the window is built.
    platform::Ref<platform::GameObject> continueButton;
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> breadcrumb;
    platform::Ref<platform::GameObject> restartButton, quitButton, panel;

    bool Destroyable() const override { return true; }
    Attribute Attributes() const override { return Attribute::NonCancellable; }

protected:
    /// Takes the race controller (Library::controller), titles the menu and shows or hides Continue.
    void OnOpen() override;
    /// Back on top (the account window closed): Escape no longer closes anything but resumes a pause.
    void OnResume() override;
    void OnClose() override;

private:
    void SetCancel();
    platform::Ref<Controller> controller;
    bool finished = false;
};
