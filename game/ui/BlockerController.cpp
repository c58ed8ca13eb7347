// BlockerController: the popup layer's bookkeeping.
#include "game/ui/BlockerController.h"

#include "game/ui/BlockerWindow.h"
#include "game/ui/Window.h"
#include "game/ui/WindowsController.h"

#include <algorithm>

BlockerController::BlockerController(BlockerWindow& blocker) : blocker(&blocker) {}

// Opening A and then B leaves A in windows, B in lastWindow and coversAmount at 1; the count moves
// with every push and removal so that it matches the size of windows.
void BlockerController::AddBlocker(WindowsController& stack, Window& window) {
    if (!lastWindow) {
        if (blocker) blocker->Begin(stack);
    } else {
        windows.push_back(lastWindow);
        ++coversAmount;
    }
    EnableBlocker(window);
}

void BlockerController::EnableBlocker(Window& window) {
    if (blocker) blocker->SetWindow(window);
    lastWindow = &window;
}

void BlockerController::DisableBlocker() {
    if (lastWindow) RemoveBlocker(*lastWindow);
    // Covered popups destroyed meanwhile (scene teardown) are skipped.
    while (!windows.empty() && !windows.back()) {
        windows.pop_back();
        --coversAmount;
    }
    if (!windows.empty()) {
        // Copied before pop_back destroys the entry; the popup moves from windows to lastWindow
        // and is not held in both.
        platform::Ref<Window> covered = windows.back();
        windows.pop_back();
        --coversAmount;
        EnableBlocker(*covered);
    } else {
        lastWindow.reset();
        if (blocker) blocker->Hide();
    }
}

void BlockerController::DisableBlocker(Window& window) {
    // With no popup on the layer this path is taken too, so a covered one can still be lifted.
    if (lastWindow.get() == &window || !lastWindow) {
        DisableBlocker();
        return;
    }
    auto it = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == &window; });
    if (it == windows.end()) return; // not on the layer at all
    windows.erase(it);
    --coversAmount;
    RemoveBlocker(window);
}

// A window without a stack, or whose stack has no container, keeps its present parent.
void BlockerController::RemoveBlocker(Window& window) {
    WindowsController* stack = window.GetWindowsController();
    platform::Transform* container = stack ? stack->Container() : nullptr;
    if (container) window.transform().SetParent(container, false);
}
