// EventController: the scene's keyboard and gamepad navigation of menus (the UI event controller). It
// tells its AxisInput which page or window is current; static state survives scene changes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace platform {
class GameObject;
class Image;
} // namespace platform

namespace InputUI {

class AxisInput;

/// One per scene that has menus, on the same object as its AxisInput. The navigator is locked (and the
/// mouse cursor shown) while a touch control scheme is selected.
class EventController : public platform::Component {
public:
    // Names of the input axes the navigator reads.
    std::string horizontal = "Horizontal";
    std::string vertical = "Vertical";
    std::string submit = "Submit";
    std::string cancel = "Return";

    /// The controller's object is active (true at program start).
    static inline bool active = true;
    /// The navigator is off and the cursor shown (touch schemes); false at program start.
    static inline bool locked = false;

    /// The scene's controller and its navigator; null when the scene has none.
    static EventController* Instance() { return instance.get(); }
    static AxisInput* GetAxisInput() { return axisInput.get(); }

    /// Activates or deactivates the controller's object (and with it the navigator).
    static void Enable(bool value);
    /// Enable(true) and shows the cursor, unless already active.
    static void Enable();
    /// Forgets the page, wipes the navigator's history, deactivates and hides the cursor, if active.
    static void Disable();
    /// The navigator component off / on without touching the page state (around the sign-in flow).
    /// Resume does not switch a locked navigator on.
    static void Suspend();
    static void Resume();
    /// The navigator component is on exactly when not locked.
    static void Lock(bool value);
    /// Lock(true) and shows the cursor, unless already locked.
    static void Lock();
    /// Lock(false) and SwitchPage(page), if locked.
    static void Unlock(platform::GameObject& page);
    /// What "Return" does on the current page (empty clears it).
    static void OnCancel(std::function<void()> action);
    /// Enable(); then, unless locked, the navigator moves from the current page to `page`.
    static void SwitchPage(platform::GameObject& page);
    /// Unless locked, the navigator selects `image` without sending events (the mouse entered a tile).
    static void SwitchImage(platform::Image& image);
    /// Unless locked, rebuilds the grid of the current page (its tiles were remade).
    static void UpdatePage();
    static bool IsCurrentPage(const platform::GameObject& object);
    static platform::GameObject* CurrentPage();

protected:
    /// Takes (or adds) the AxisInput on this object, makes its axis controllers and registers itself.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<EventController> instance;
    static inline platform::Ref<AxisInput> axisInput;

    platform::Ref<platform::GameObject> currentPage;
};

} // namespace InputUI
