// FramePresenter: the render and present steps of a windowed frame. A frame whose picture would be the one
// the window already shows is neither drawn nor swapped, so an idle menu costs next to nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Window;

/// An extra render pass drawn after the 3D cameras, before the canvases.
struct RenderPass {
    std::function<void()> draw;
    /// True when the pass would draw exactly what it drew in the last presented frame. Empty: the pass
    /// cannot tell, and every frame is drawn while it is registered.
    std::function<bool()> unchanged;
};

/// The canvases are recorded first; the frame is drawn (clear, 3D cameras, the passes, the recorded
/// canvases) and swapped unless all of these hold: the recording matches the last presented one (texture
/// uploads count as changes), every enabled 3D camera tells its view's signature (Camera::viewSignature)
/// and the last drawn frame had the same cameras with the same signatures, every pass says it is
/// unchanged, the window owes no redraw (exposed, resized, restored), no screenshot is due, the last drawn
/// frame had the same passes, and the first frames after start are over.
/// A drawn frame is always drawn in full, so any swap scheme shows the right picture.
class FramePresenter {
public:
    /// Frames always drawn after start: every buffer of a swap chain gets a full picture first.
    static constexpr int warmUpFrames = 3;

    /// `window` and `passes` must outlive the presenter.
    FramePresenter(Window& window, const std::vector<RenderPass>& passes);

    /// The main loop's render step. `mustPresent`: this frame must reach the window (a screenshot of it
    /// is taken in Present).
    void Render(bool mustPresent = false);
    /// The present step: swaps what Render drew, with `beforeSwap` run first while the back buffer holds
    /// the picture (screenshots), or ends the frame without a swap when Render skipped it.
    void Present(const std::function<void()>& beforeSwap = {});

    /// False draws every frame (for comparisons).
    bool skipUnchangedFrames = true;
    bool lastFramePresented() const { return lastPresented; }
    long long framesPresented() const { return presented; }
    long long framesSkipped() const { return skipped; }

private:
    Window& window;
    const std::vector<RenderPass>& passes;
    bool drawn = false, lastPresented = false;
    long long presented = 0, skipped = 0;
    /// A camera of a frame: its instance and its view's signature (untold: every frame differs).
    struct CameraView {
        int id = 0;
        bool told = false;
        std::uint64_t signature = 0;
        bool operator==(const CameraView&) const = default;
    };
    std::vector<CameraView> lastCameras, cameras; ///< of the last drawn frame, and of this one
    std::size_t lastPassCount = 0;                ///< the last drawn frame's extra passes
};

} // namespace platform
