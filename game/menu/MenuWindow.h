// MainMenu::Window: the base of the menu's windows: a hook that decides whether completing the window
// goes back, and the way to the main menu that owns the window's stack.
#pragma once

#include "game/ui/Window.h"
#include "game/ui/WindowsController.h"

#include <functional>

namespace MainMenu {

class MainMenu;

class Window : public ::Window {
public:
    /// Asked when the window is completed (the menu's CompleteAction): false keeps the window open, true
    /// (or no hook) goes back.
    std::function<bool()> onReturn;

    /// The main menu that owns this window's stack, or null (the window is shown in a race, or has no
    /// stack). A template so that this header needs only a declaration of the menu.
    template <class M = MainMenu> M* Menu() const {
        ::WindowsController* stack = GetWindowsController();
        return stack ? stack->Controller<M>() : nullptr;
    }
    /// The stack's owner is not a main menu: the window is shown in a race.
    template <class M = MainMenu> bool IsGame() const { return Menu<M>() == nullptr; }
    /// Sets the stack without opening this window, so that a window that is never opened itself can open
    /// its sub-windows on the menu's stack.
    void SetWindowsController(::WindowsController& stack) { AttachTo(stack); }
};

} // namespace MainMenu
