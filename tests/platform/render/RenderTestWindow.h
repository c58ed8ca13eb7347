// A small offscreen window for render tests: draws one frame through a callback and reads it back.
#pragma once

#include "platform/app/Window.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace platform {
/// Readable test names: "Core33", "Es3".
inline void PrintTo(GlApi api, std::ostream* out) {
    *out << (api == GlApi::Es ? "Es3" : api == GlApi::DesktopCore ? "Core33" : "Auto");
}
} // namespace platform

namespace zarn::test {

class RenderTestWindow {
public:
    static constexpr int size = 256;

    /// Opens a size x size offscreen window on `api`; check ok() (the error is in error()).
    explicit RenderTestWindow(platform::GlApi api = platform::GlApi::Auto) {
        platform::WindowSettings settings;
        settings.width = settings.height = size;
        settings.vsync = platform::VsyncMode::Off;
        settings.api = api;
        settings.videoDriver = "offscreen";
        auto created = platform::Window::Create(settings);
        if (!created) {
            failure = created.error();
            return;
        }
        window = std::move(*created);
        auto made = platform::Batch2D::Create();
        if (!made) {
            failure = made.error();
            return;
        }
        batch = std::make_unique<platform::Batch2D>(std::move(*made));
    }

    bool ok() const { return window && batch; }
    const std::string& error() const { return failure; }

    /// Clears to `clear`, runs `draw` between Begin and End, and returns the back buffer.
    platform::Bitmap Frame(const std::function<void(platform::Batch2D&)>& draw,
                           platform::Rgba8 clear = {0, 0, 0, 255}) {
        platform::GlDevice& device = platform::Renderer::Device();
        device.BindDefaultFramebuffer();
        device.Clear(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
        batch->Begin(size, size);
        draw(*batch);
        batch->End();
        platform::Bitmap pixels = window->ReadBackBuffer();
        window->SwapBuffers();
        return pixels;
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Batch2D> batch;

private:
    std::string failure;
};

} // namespace zarn::test
