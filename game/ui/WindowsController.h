// WindowsController: a stack of windows owned by one controlling object (the main menu, the race UI, the
// account screens). It orders windows, shows and hides them, tells them what happened and tells its owner
// through two events; it never knows what a window shows.
#pragma once

#include "game/ui/Window.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <any>
#include <cassert>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class Prefab;
}
class BlockerController;

/// The stack is a chain: each window's Owner() is the window below it and LastWindow() the top. Window
/// templates are Prefabs; the instance made from a template is kept for reuse (keyed by the Prefab's
/// address) until the stack is disposed or the window is Destroyable and closed. Windows that already
/// exist in the scene are opened by reference and are not kept. Main thread only.
///
/// The stack checks nothing about the order of calls: Return, CloseLastOne, IsAlmostEmpty and
/// ReplaceLastOne expect a last window. A stack made without a blocker never opens a Popup window.
class WindowsController {
public:
    /// The owner's notifications; either may be empty.
    struct Events {
        std::function<void(Window&)> onOpen;  ///< a window was opened or uncovered
        std::function<void(Window&)> onClose; ///< a window was closed
    };
    /// A window's result handler (see Window::Quit(callbackData)).
    using Callback = std::function<void(const std::any& value)>;

    /// `controller`: the owner windows reach through Controller(); `container`: the parent of window
    /// instances and of popups coming back from the blocker layer; `blocker` may be null.
    WindowsController(platform::Object& controller, platform::Transform& container,
                      std::shared_ptr<BlockerController> blocker, bool fullscreen = false);
    WindowsController(const WindowsController&) = delete;
    WindowsController& operator=(const WindowsController&) = delete;
    /// Windows that still point here read a null stack afterwards.
    ~WindowsController();

    /// Puts an existing window on top: on a fullscreen stack the previous top is suspended; a popup is
    /// lifted onto the blocker layer; the previous top becomes its owner; onOpen is raised. Returns it.
    Window& Open(Window& window);
    /// The instance this stack made from the template, made now (not opened; OnCreate once) if none.
    Window& GetOrCreate(const platform::Prefab& windowTemplate);
    /// GetOrCreate, then Open.
    Window& Create(const platform::Prefab& windowTemplate);
    /// The same, typed: the template's window must be a T.
    template <class T> T& Create(const platform::Prefab& windowTemplate);
    /// Create, then registers the callback for the window (which must have none yet).
    Window& Create(const platform::Prefab& windowTemplate, Callback callback);
    /// Its owner becomes the last window (even if it was not on top); then it is closed (and destroyed if
    /// Destroyable), a popup leaves the blocker layer, its callback is dropped uncalled, onClose is raised
    /// and, on a fullscreen stack, its owner is resumed (with onOpen).
    void Close(Window& window);
    /// Calls the window's callback with `value`, then closes the window. It must have a callback.
    void InvokeCallback(Window& window, const std::any& value);
    /// Closes the last window unless it is NonCancellable.
    void CloseLastOne();
    /// CloseLastOne when the stack is not empty.
    void TryCloseLastOne();
    /// The back action: CloseLastOne when the last window has an owner (the bottom window stays).
    void Return();
    /// Closes the window, then its owner, and so on down the chain.
    void CloseAllPrevious(Window& window);
    void Replace(Window& oldWindow, Window& newWindow);
    Window& Replace(Window& oldWindow, const platform::Prefab& windowTemplate);
    Window& ReplaceLastOne(const platform::Prefab& windowTemplate);
    void ReplaceLastOne(Window& window);
    /// The window's Suspend; no event.
    void Suspend(Window& window);
    /// The window's Resume, then onOpen.
    void Resume(Window& window);
    void SetEvents(Events newEvents) { events = std::move(newEvents); }
    /// Destroys the scene object of every instance this stack made.
    void Dispose();

    bool IsEmpty() const { return !lastWindow; }
    /// The last window has no owner (one window on the stack). Expects a last window.
    bool IsAlmostEmpty() const;
    /// There is a last window and it has an owner.
    bool IsReturnable() const { return lastWindow && lastWindow->Owner(); }
    Window* LastWindow() const { return lastWindow.get(); }

    /// The owning object; null once it is gone.
    platform::Object* Controller() const { return controller.get(); }
    template <class T> T* Controller() const { return dynamic_cast<T*>(controller.get()); }
    platform::Transform* Container() const { return container.get(); }
    bool Fullscreen() const { return fullscreen; }
    /// The blocker popups are lifted onto; null for a stack that never opens popups (the race's).
    BlockerController* Blocker() const { return blockerController.get(); }
    /// The instance made from `windowTemplate`, or null.
    Window* FindInstance(const platform::Prefab& windowTemplate) const;
    bool HasCallback(const Window& window) const;
    /// A weak handle on this stack for holders that may outlive it (windows, the blocker).
    std::weak_ptr<WindowsController*> Handle() const { return self; }

    Events events;

private:
    void TryDestroyPage(Window& window);
    void DestroyPage(Window& window);

    std::shared_ptr<WindowsController*> self; ///< windows hold it weakly: a stack that is gone reads null
    platform::Ref<platform::Object> controller;
    platform::Ref<platform::Transform> container;
    std::shared_ptr<BlockerController> blockerController;
    std::vector<std::pair<const platform::Prefab*, platform::Ref<Window>>> leftWindows; ///< creation order
    bool fullscreen;
    platform::Ref<Window> lastWindow;
    std::vector<std::pair<platform::Ref<Window>, Callback>> callbacks;
};

template <class T> T& WindowsController::Create(const platform::Prefab& windowTemplate) {
    Window& window = Create(windowTemplate);
    T* typed = dynamic_cast<T*>(&window);
    assert(typed && "WindowsController::Create<T>: the template's window is not a T");
    return *typed;
}
