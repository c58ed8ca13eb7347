// BlockerWindow: the full-screen blocker layer authored in every scene that has popups; the popup on
// top is re-parented under it so that it is drawn above the layer. Hidden at scene start.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>

class BlockerController;
class Window;
class WindowsController;

class BlockerWindow : public platform::Component {
public:
    /// Shows the layer for the stack of the first popup.
    void Begin(WindowsController& stack);
    /// Re-parents the popup under the layer (last child: drawn above everything on it).
    void SetWindow(Window& window);
    /// Control action: closes the popup on the layer through its stack, NonCancellable or not.
    void Return();
    /// Control action: forgets the stack and hides the layer.
    void End();
    /// Hides the layer (the blocker does this when the last popup has closed).
    void Hide();

    Window* CurrentWindow() const { return window.get(); }

protected:
    /// Makes BlockerController::main for this scene and hides the layer.
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<Window> window;
    std::weak_ptr<WindowsController*> windowsController;
    std::shared_ptr<BlockerController> controller;
};
