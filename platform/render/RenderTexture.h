// RenderTexture: an offscreen framebuffer with a colour texture and an optional depth buffer (the race's mini
// map, post effects, tests that read pixels back).
#pragma once

#include "platform/core/Result.h"
#include "platform/render/Texture.h"

namespace platform {

class Bitmap;

/// The colour texture's row 0 is the BOTTOM of the picture (GL's convention): when drawing it with the
/// 2D batch, use v from 1 (top) to 0 (bottom). ReadPixels already returns the picture top row first.
class RenderTexture {
public:
    RenderTexture() = default;
    ~RenderTexture();
    RenderTexture(RenderTexture&& other) noexcept;
    RenderTexture& operator=(RenderTexture&& other) noexcept;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    /// A width x height RGBA8 target; with `depth`, a 24-bit depth buffer too. Fails (with the GL status) if
    /// the driver refuses the framebuffer. Leaves the window's framebuffer bound.
    static Result<RenderTexture> Create(int width, int height, bool depth = true,
                                        TextureSettings settings = {});

    /// Draws go here from now on (viewport = the whole texture). GlDevice::BindDefaultFramebuffer goes back.
    void Bind() const;
    /// The picture, top row first. Binds this target.
    Bitmap ReadPixels() const;

    const Texture& colorTexture() const { return color; }
    int width() const { return color.width(); }
    int height() const { return color.height(); }
    bool hasDepth() const { return depthBuffer != 0; }
    bool valid() const { return framebuffer != 0; }
    unsigned glFramebuffer() const { return framebuffer; }

private:
    void Release();

    Texture color;
    unsigned framebuffer = 0, depthBuffer = 0;
    std::uint32_t deviceGeneration = 0;
};

} // namespace platform
