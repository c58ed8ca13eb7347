// Renderer: where the rest of the engine finds the current GL device and the frame's draw statistics.
#pragma once

#include "platform/render/GlDevice.h"

namespace platform {

class Renderer {
public:
    /// True while a window's GL context and its device are alive.
    static bool HasDevice();
    /// The current device; asserts HasDevice().
    static GlDevice& Device();
    /// The generation of the live device, 0 when there is none (see GlDevice::generation).
    static std::uint32_t DeviceGeneration();

    /// Draws and state changes of the frame so far.
    static RenderStats Stats();
    /// The counters of the last finished frame (after SwapBuffers).
    static RenderStats LastFrameStats();
    static void ResetStats();

    /// The 3D pass: draws every enabled camera into its target (render textures first, then the window by
    /// camera depth). The app's render hook calls it before the canvases; without a device it does nothing.
    static void RenderCameras();

    /// The window registers its device after creating the context and unregisters it before destroying it.
    static void Attach(GlDevice* device);
    static void Detach(GlDevice* device);
};

} // namespace platform
