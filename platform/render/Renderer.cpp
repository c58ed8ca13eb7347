// Renderer: the registry of the live GL device.
#include "platform/render/Renderer.h"

#include <cassert>

namespace platform {
namespace {
// The device is not owned here: Attach stores it, Detach clears it, and null stands for no device.
GlDevice* live = nullptr;
} // namespace

bool Renderer::HasDevice() {
    return live != nullptr;
}

GlDevice& Renderer::Device() {
    assert(live && "no GL device: create a Window first");
    return *live;
}

std::uint32_t Renderer::DeviceGeneration() {
    // Shader and Texture record this number at creation and compare it again before deleting their
    // GL names.
    return live ? live->generation() : 0;
}

RenderStats Renderer::Stats() {
    return live ? live->stats() : RenderStats{};
}
RenderStats Renderer::LastFrameStats() {
    return live ? live->lastFrameStats() : RenderStats{};
}
void Renderer::ResetStats() {
    if (live) live->ResetStats();
}

void Renderer::Attach(GlDevice* device) {
    assert(device && !live && "one GL device at a time");
    live = device;
}

void Renderer::Detach(GlDevice* device) {
    // Only the registered device may be detached, so a second one cannot unregister it.
    assert(live == device);
    (void)device;
    live = nullptr;
}

} // namespace platform
