// MotionBlur: a frame-blending image effect on a camera's object: each new picture is mixed with the
// pictures before it, so fast motion leaves a short smear. Made disabled; the race enables it by the
// player's blur setting.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderTexture.h"

#include <cstdint>

namespace platform {

class MotionBlur : public Component {
public:
    MotionBlur();

    /// Share of the earlier pictures in what is shown, 0..1 (clamped to 0.95 so the picture keeps
    /// moving): 0 shows the new frame as it is, 0.3 is a light smear.
    float frameBlending = 0.5f;

    /// Called by the 3D pass after its camera drew into `framebuffer` (width x height pixels, bound):
    /// blends the accumulated picture over it and keeps the result for the next frame.
    void Apply(unsigned framebuffer, int width, int height);

    /// Forgets the accumulated picture (the next frame starts afresh).
    void OnDisable() override;

private:
    RenderTexture accumulation;
    std::uint32_t deviceGeneration = 0; ///< the device the accumulation lives on
    bool primed = false;                ///< the accumulation holds a picture of the current size
};

} // namespace platform
