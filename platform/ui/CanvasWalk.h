// CanvasWalk: the graphics of a canvas in drawing order with their group alpha and raycast flag, shared by
// the renderer and the event system's raycasts. Internal to platform/ui.
#pragma once

#include <vector>

namespace platform {

class Canvas;
class Graphic;

struct GraphicEntry {
    Graphic* graphic = nullptr;
    float alpha = 1;            ///< CanvasGroup alpha over it
    bool blocksRaycasts = true; ///< every CanvasGroup over it blocks raycasts
};

/// Appends the enabled graphics of active objects under the canvas, depth-first in sibling order.
void CollectGraphics(const Canvas& canvas, std::vector<GraphicEntry>& out);

} // namespace platform
