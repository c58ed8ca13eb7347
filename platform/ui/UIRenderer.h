// UIRenderer: draws every canvas through the 2D batch, in the main loop's render step after the 3D cameras.
#pragma once

#include "platform/core/Result.h"

namespace platform {

class Batch2D;

/// What the last RenderCanvases drew.
struct UIFrameStats {
    int graphics = 0;  ///< graphics drawn
    int drawCalls = 0; ///< batches flushed
    int triangles = 0;
};

/// Draw order: root canvases by sortingOrder; inside one, objects depth-first in sibling order (later on
/// top); inactive objects, disabled graphics and graphics under a CanvasGroup of alpha 0 are skipped.
/// Graphics that do not overlap may be reordered so that those sampling the same texture (the glyph atlas,
/// one sprite atlas) share a batch; overlapping ones always keep their order.
class UIRenderer {
public:
    /// Draws into the bound framebuffer of width x height pixels (usually Screen::width/height) with the
    /// renderer's own batch, made on first use. Fails only when there is no GL device or the batch cannot be
    /// made.
    static Status RenderCanvases(int width, int height);
    /// The same with a caller's batch (benchmarks, offscreen targets); Begin/End are done here.
    static void RenderCanvases(Batch2D& batch, int width, int height);
    /// Builds this frame's canvases without drawing them (texture uploads still happen) and tells whether
    /// the picture differs from the one last submitted. Stats then count graphics but no draw calls.
    /// Fails as RenderCanvases does.
    static Result<bool> RecordCanvases(int width, int height);
    /// Draws the frame RecordCanvases built into the bound framebuffer (after a successful RecordCanvases,
    /// before the next one). Skipping it leaves the last submitted picture the one compared with.
    static void SubmitRecorded();
    static const UIFrameStats& lastFrameStats();
    /// Drops the batch and the glyph atlas textures (before the GL device goes; remade on next use).
    static void ReleaseGpuResources();
};

} // namespace platform
