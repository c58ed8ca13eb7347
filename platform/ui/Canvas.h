// Canvas: the root of a tree of UI objects drawn over the 3D view (screen-space overlay), in sort order.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace platform {

class RectTransform;

/// Put it on a GameObject created with a RectTransform. A root canvas (no canvas above it) covers the
/// screen: its rect is Screen::width x Screen::height divided by the scale factor (its CanvasScaler's, else
/// 1), its world position the screen centre and its scale the scale factor, so world positions of UI
/// objects are screen pixels (y up from the bottom-left) and local sizes are canvas units. A canvas under
/// another canvas is drawn as part of it.
///
/// Drawing order: root canvases by sortingOrder (ties: creation order), and inside a canvas the objects
/// depth-first in sibling order, later on top (see UIRenderer).
class Canvas : public Component {
public:
    /// Higher draws later (on top) and is hit first by pointers.
    int sortingOrder = 0;

    Canvas();
    ~Canvas() override;

    RectTransform& rectTransform() const;
    /// Canvas units to pixels (of the root canvas).
    float scaleFactor() const;
    bool isRootCanvas() const;
    /// The outermost canvas this one is part of (itself for a root).
    Canvas& rootCanvas() const;

    /// Brings every active root canvas up to date: its size and scale from the screen and its scaler, then
    /// the layout groups below it (parents before children). The render step and the event system call it
    /// every frame; game code calls it when it needs final rects at once.
    static void ForceUpdateCanvases();
    /// The enabled root canvases in drawing order (lowest sortingOrder first).
    static std::vector<Canvas*> RootCanvasesInOrder();
    /// The canvas the object belongs to (first Canvas on it or above it), or null.
    static Canvas* Of(const GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Sizes this root canvas to the screen now (ForceUpdateCanvases does it for all).
    void UpdateRootLayout();
};

} // namespace platform
