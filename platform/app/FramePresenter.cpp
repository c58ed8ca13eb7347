// FramePresenter: records the canvases, decides whether the frame can be skipped, draws and swaps.
#include "platform/app/FramePresenter.h"

#include "platform/app/Window.h"
#include "platform/os/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRenderer.h"

namespace platform {

FramePresenter::FramePresenter(Window& w, const std::vector<RenderPass>& p) : window(w), passes(p) {}

void FramePresenter::Render(bool mustPresent) {
    // Asked every frame so that an owed redraw is paid by this frame and not remembered for later ones.
    const bool owed = window.TakeRedrawOwed();
    Result<bool> ui = UIRenderer::RecordCanvases(window.drawableWidth(), window.drawableHeight());
    if (!ui) Log::Error(ui.error());

    bool draw = mustPresent || owed || !skipUnchangedFrames || presented < warmUpFrames || !ui || *ui;
    // Cameras also cover render textures shown on canvases: their contents change without an upload. A
    // camera that cannot tell what it shows draws every frame; a frame whose cameras differ from the last
    // drawn one's (one more, one gone, another view) draws too: what they left on screen must go.
    cameras.clear();
    for (const Camera* camera : Camera::allCameras()) {
        CameraView view{camera->GetInstanceID(), bool(camera->viewSignature), 0};
        if (view.told) view.signature = camera->viewSignature();
        else draw = true;
        cameras.push_back(view);
    }
    if (cameras != lastCameras || passes.size() != lastPassCount) draw = true;
    for (const RenderPass& pass : passes)
        if (!draw && (!pass.unchanged || !pass.unchanged())) draw = true;
    drawn = draw;
    if (!draw) return;
    lastCameras.swap(cameras);
    lastPassCount = passes.size();

    GlDevice& gl = window.device();
    gl.BindDefaultFramebuffer();            // a pass may have left a render texture bound
    gl.Clear(0.027f, 0.043f, 0.094f, 1.0f); // background 0 of the palette, under everything
    Renderer::RenderCameras();
    gl.BindDefaultFramebuffer(); // cameras may have drawn into render textures
    for (const RenderPass& pass : passes)
        pass.draw();
    if (ui) {
        gl.BindDefaultFramebuffer();
        UIRenderer::SubmitRecorded();
    }
}

void FramePresenter::Present(const std::function<void()>& beforeSwap) {
    lastPresented = drawn;
    if (drawn) {
        if (beforeSwap) beforeSwap();
        window.SwapBuffers();
        ++presented;
    } else {
        window.EndFrameWithoutSwap();
        ++skipped;
    }
    drawn = false;
}

} // namespace platform
