// CursorController: the scene's mouse-cursor watcher. Keyboard and gamepad steps hide the cursor until
// the mouse moves again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CursorController : public platform::Component {
public:
    /// Seconds of real time between two looks at the mouse position (the time scale may be 0).
    static constexpr float checkInterval = 0.1f;

    /// Hides the cursor and stops waiting for movement.
    static void Hide();
    /// Shows the cursor and stops waiting for movement. A cursor that comes back into view gives the
    /// objects under it a fresh pointer enter, so the tile under the mouse lights up again.
    static void Show();
    /// Hides the cursor and shows it again once the mouse moves (checked every 0.1 s of real time), with
    /// the same fresh enter as Show. Without a CursorController in the scene the cursor stays hidden.
    static void HideAndWait();

    static CursorController* Instance() { return _this.get(); }
    bool WaitForMovement() const { return waitForMovement; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine Watch();

    static inline platform::Ref<CursorController> _this;
    bool waitForMovement = false;
    platform::RoutineHandle watcher;
};
