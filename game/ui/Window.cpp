// Window: state changes of one window; the stack decides when they happen.
#include "game/ui/Window.h"

#include "game/ui/WindowsController.h"
#include "platform/core/GameObject.h"

// Wraps showing and hiding the scene object in the hooks OnOpen, OnSuspend, OnResume and OnClose.
// WindowsController drives these changes, while Quit goes the other way and asks the stack, which
// then calls Close. The stack is reached through a weak handle, so a window that outlives it gets
// null and Quit does nothing.
bool Window::IsOpen() const {
    return gameObject().activeSelf();
}

bool Window::IsCancellable() const {
    return !HasAttribute(Attributes(), Attribute::NonCancellable);
}

bool Window::Popup() const {
    return HasAttribute(Attributes(), Attribute::Popup);
}

WindowsController* Window::GetWindowsController() const {
    auto stack = windowsController.lock();
    return stack ? *stack : nullptr;
}

void Window::AttachTo(WindowsController& stack) {
    windowsController = stack.Handle();
}

void Window::Create(WindowsController& stack, Window* newOwner) {
    owner = newOwner;
    AttachTo(stack);
    OnCreate();
}

void Window::Open(WindowsController& stack, Window* newOwner) {
    owner = newOwner;
    AttachTo(stack);
    gameObject().SetActive(true);
    OnOpen();
}

void Window::Suspend() {
    // The hook runs first, while the object is still active; Close keeps the same order.
    OnSuspend();
    gameObject().SetActive(false);
}

void Window::Resume() {
    gameObject().SetActive(true);
    OnResume();
}

void Window::Close() {
    OnClose();
    gameObject().SetActive(false);
}

void Window::Quit() {
    if (WindowsController* stack = GetWindowsController()) stack->Close(*this);
}

void Window::Quit(std::any callbackData) {
    if (WindowsController* stack = GetWindowsController())
        stack->InvokeCallback(*this, std::move(callbackData));
}
