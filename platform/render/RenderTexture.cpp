// RenderTexture: framebuffer objects with a colour texture and a depth renderbuffer.
#include "platform/render/RenderTexture.h"

#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"

#include <cassert>
#include <epoxy/gl.h>
#include <utility>

namespace platform {

// Owns a framebuffer, its colour texture and an optional depth renderbuffer as one move-only unit.
// Create builds and checks the set, Bind directs drawing into it, and ReadPixels binds it before
// reading back. Every path that gives up the GL objects goes through Release, which relies on the
// device generation recorded at creation.
RenderTexture::~RenderTexture() {
    Release();
}

// Zeroing the source's names leaves its destructor nothing to delete, so each object has one
// owner.
RenderTexture::RenderTexture(RenderTexture&& other) noexcept
    : color(std::move(other.color)), framebuffer(std::exchange(other.framebuffer, 0u)),
      depthBuffer(std::exchange(other.depthBuffer, 0u)), deviceGeneration(other.deviceGeneration) {}

RenderTexture& RenderTexture::operator=(RenderTexture&& other) noexcept {
    if (this != &other) {
        // The target's own objects go first, while its names and generation still belong together.
        Release();
        color = std::move(other.color);
        framebuffer = std::exchange(other.framebuffer, 0u);
        depthBuffer = std::exchange(other.depthBuffer, 0u);
        deviceGeneration = other.deviceGeneration;
    }
    return *this;
}

void RenderTexture::Release() {
    // After a device change these numbers may name someone else's objects, so they are only
    // forgotten, not deleted.
    if (Renderer::DeviceGeneration() == deviceGeneration && (framebuffer || depthBuffer)) {
        Renderer::Device().DeleteFramebuffer(framebuffer);
        Renderer::Device().DeleteRenderbuffer(depthBuffer);
    }
    framebuffer = depthBuffer = 0;
    color = Texture();
}

Result<RenderTexture> RenderTexture::Create(int width, int height, bool depth, TextureSettings settings) {
    auto texture = Texture::Create(width, height, TextureFormat::Rgba8, nullptr, settings);
    if (!texture) return Error{"render texture: " + texture.error()};
    GlDevice& device = Renderer::Device();
    RenderTexture target;
    target.color = std::move(*texture);
    // Recorded before any object is generated, so that an early return below lets the destructor
    // free what exists so far.
    target.deviceGeneration = device.generation();
    target.framebuffer = device.GenFramebuffer();
    // The attachment calls and the status check act on whichever framebuffer is bound, so this
    // comes before them.
    device.BindFramebuffer(target.framebuffer, width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color.glName(), 0);
    if (depth) {
        target.depthBuffer = device.GenRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthBuffer);
    }
    // Read before the default framebuffer is bound again, or the status would describe the
    // window's.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    device.BindDefaultFramebuffer();
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return Error{"render texture " + std::to_string(width) + "x" + std::to_string(height) +
                     ": framebuffer incomplete (GL status " + std::to_string(status) + ")"};
    return target;
}

void RenderTexture::Bind() const {
    assert(valid());
    Renderer::Device().BindFramebuffer(framebuffer, width(), height());
}

Bitmap RenderTexture::ReadPixels() const {
    Bind();
    return Renderer::Device().ReadPixels(0, 0, width(), height());
}

} // namespace platform
