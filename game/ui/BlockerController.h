// BlockerController: the scene's single blocker: lifts the open popup onto the full-screen blocker layer
// and keeps the popups it covers, so that closing the upper popup lifts the lower one again.
#pragma once

#include "platform/core/Ref.h"

#include <memory>
#include <vector>

class BlockerWindow;
class Window;
class WindowsController;

class BlockerController {
public:
    /// The scene's blocker, made by its BlockerWindow when that is created; null in scenes without one.
    /// Stacks keep the shared pointer; it outlives the layer safely (every call checks the layer).
    static inline std::shared_ptr<BlockerController> main;

    explicit BlockerController(BlockerWindow& blocker);

    /// A popup opens: the first one shows the layer for its stack; a later one covers the popup on the
    /// layer. Then EnableBlocker.
    void AddBlocker(WindowsController& stack, Window& window);
    /// Lifts the window onto the layer (drawn above it) and makes it the popup on the layer.
    void EnableBlocker(Window& window);
    /// The popup on the layer closes: it goes back under its stack's container, and the most recently
    /// covered popup is lifted again, or the layer is hidden when none is left.
    void DisableBlocker();
    /// The same for a given popup: popups close in the reverse order of their opening, but one closed
    /// out of order is only taken out of the covered ones (and put back under its container), leaving
    /// the popup on the layer where it is.
    void DisableBlocker(Window& window);
    /// Re-parents the window under its own stack's container.
    void RemoveBlocker(Window& window);

    BlockerWindow* Blocker() const { return blocker.get(); }
    /// The popup on the layer, or null.
    Window* LastWindow() const { return lastWindow.get(); }
    int CoversAmount() const { return coversAmount; }

private:
    platform::Ref<BlockerWindow> blocker;
    std::vector<platform::Ref<Window>> windows; ///< covered popups, the most recent last
    platform::Ref<Window> lastWindow;
    int coversAmount = 0;
};
