// Window: the base component of every screen, dialog and overlay; opened, covered, uncovered and closed
// only through its WindowsController.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <any>
#include <memory>

class WindowsController;

class Window : public platform::Component {
public:
    /// Flags a window answers through Attributes().
    enum class Attribute : int {
        None = 0,
        Popup = 1,          ///< while open, lifted onto the blocker layer that covers everything below
        NonCancellable = 2, ///< the back action (Return, CloseLastOne) leaves it open
    };

    /// True: closing destroys the instance instead of keeping it for reuse.
    virtual bool Destroyable() const { return false; }
    virtual Attribute Attributes() const { return Attribute::None; }
    /// The window's scene object is active.
    virtual bool IsOpen() const;

    bool IsCancellable() const;
    bool Popup() const;

    /// The window below this one when it was opened (null for the bottom window or once it is gone).
    Window* Owner() const { return owner.get(); }
    /// The stack that created or opened it; null before that or once the stack is gone.
    WindowsController* GetWindowsController() const;

    // Called by the stack.
    /// Sets owner and stack, then OnCreate.
    void Create(WindowsController& stack, Window* owner);
    /// Sets owner and stack, shows the window, then OnOpen.
    void Open(WindowsController& stack, Window* owner);
    /// OnSuspend, then hides the window.
    void Suspend();
    /// Shows the window, then OnResume.
    void Resume();
    /// OnClose, then hides the window.
    void Close();

    /// Asks the stack to close this window.
    void Quit();
    /// Asks the stack to hand `callbackData` to this window's callback and close it. The window must have
    /// been created with a callback.
    void Quit(std::any callbackData);

protected:
    virtual void OnOpen() {}
    /// Once in the life of an instance made from a template (never for windows opened by reference).
    virtual void OnCreate() {}
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    virtual void OnClose() {}

    /// Sets the stack without opening the window (menu windows that open sub-windows on a stack).
    void AttachTo(WindowsController& stack);

private:
    friend class WindowsController;
    platform::Ref<Window> owner;
    std::weak_ptr<WindowsController*> windowsController; ///< reads empty once the stack is gone
};

constexpr Window::Attribute operator|(Window::Attribute a, Window::Attribute b) {
    return static_cast<Window::Attribute>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAttribute(Window::Attribute set, Window::Attribute flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}
