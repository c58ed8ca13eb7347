// The offscreen window, batch and glyph-like atlas the render benchmarks share (made on first use).
#pragma once

#include "platform/app/Window.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Texture.h"

#include <memory>

namespace zarn::bench {

struct Context {
    std::unique_ptr<platform::Window>
        window; ///< 1280x720, vsync off; offscreen unless SDL_VIDEODRIVER is set
    std::unique_ptr<platform::Batch2D> batch;
    platform::Texture atlas; ///< 256x256 alpha texture standing in for a glyph atlas
};

Context& Gl();

} // namespace zarn::bench
