// MotionBlur: blend the kept picture over the new frame, then keep the result (a framebuffer blit).
#include "platform/render/MotionBlur.h"

#include "platform/math/Mathf.h"
#include "platform/os/Log.h"
#include "platform/render/PassResources.h"
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

namespace platform {

MotionBlur::MotionBlur() {
    SetEnabled(false);
}

void MotionBlur::OnDisable() {
    primed = false;
}

void MotionBlur::Apply(unsigned framebuffer, int width, int height) {
    if (!Renderer::HasDevice() || width <= 0 || height <= 0) return;
    GlDevice& device = Renderer::Device();
    if (!accumulation.valid() || accumulation.width() != width || accumulation.height() != height ||
        deviceGeneration != device.generation()) {
        auto made = RenderTexture::Create(width, height, false);
        if (!made) {
            Log::Error("motion blur: " + made.error());
            SetEnabled(false);
            return;
        }
        accumulation = std::move(*made);
        deviceGeneration = device.generation();
        primed = false;
        device.BindFramebuffer(framebuffer, width, height); // Create left the window's bound
    }
    const float blend = Mathf::Clamp(frameBlending, 0.0f, 0.95f);
    if (primed && blend > 0) {
        detail::PassResources& res = detail::PassResources::Get();
        if (const Shader* blit = res.blit()) {
            device.UseProgram(blit->glName());
            glUniform1i(blit->Location("uSource"), 0);
            glUniform1f(blit->Location("uAlpha"), blend);
            device.BindTexture(0, accumulation.colorTexture().glName());
            device.SetBlend(BlendMode::Alpha);
            device.SetDepth(false, false);
            device.SetCull(CullMode::None);
            device.BindVertexArray(res.emptyVertexArray());
            device.DrawArrays(Primitive::Triangles, 0, 3);
        }
    }
    // Keep what is shown now. The device binds read and draw framebuffers together; the blit needs them
    // apart for a moment and puts them back as the device left them.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, accumulation.glFramebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    primed = true;
}

} // namespace platform
