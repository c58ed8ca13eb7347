// BlockerWindow: showing and hiding the blocker layer and parenting popups under it.
#include "game/ui/BlockerWindow.h"

#include "game/ui/BlockerController.h"
#include "game/ui/Window.h"
#include "game/ui/WindowsController.h"
#include "platform/core/GameObject.h"

void BlockerWindow::Awake() {
    controller = std::make_shared<BlockerController>(*this);
    BlockerController::main = controller;
    gameObject().SetActive(false);
}

void BlockerWindow::OnDestroy() {
    if (BlockerController::main == controller) BlockerController::main.reset();
}

void BlockerWindow::Begin(WindowsController& stack) {
    windowsController = stack.Handle();
    gameObject().SetActive(true);
}

void BlockerWindow::SetWindow(Window& popup) {
    window = &popup;
    popup.transform().SetParent(&transform(), false);
}

void BlockerWindow::Return() {
    if (!window) return;
    // The popup's own stack: with popups of two stacks on the layer, the upper one may not be the
    // first popup's stack.
    WindowsController* stack = window->GetWindowsController();
    if (!stack) {
        auto remembered = windowsController.lock();
        stack = remembered ? *remembered : nullptr;
    }
    if (stack) stack->Close(*window);
}

void BlockerWindow::End() {
    windowsController.reset();
    window.reset();
    gameObject().SetActive(false);
}

void BlockerWindow::Hide() {
    window.reset();
    gameObject().SetActive(false);
}
