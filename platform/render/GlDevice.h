// GlDevice: the one owner of GL state for a context. Every bind and state change goes through its cache, so
// redundant changes cost nothing, and every draw is counted (RenderStats).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Bitmap;

enum class BlendMode {
    Alpha,         ///< straight alpha over what is there; keeps destination alpha correct (default)
    Premultiplied, ///< colour already multiplied by alpha (render textures drawn back)
    Additive,      ///< adds colour x alpha (glows, flashes, particles)
    Opaque,        ///< replaces (no blending)
};

enum class DepthFunc { Less, LessEqual, Always };
enum class CullMode { None, Back, Front };
enum class Primitive { Triangles, TriangleStrip, Lines };

/// What was drawn: per frame (Renderer::Stats) or since a reset.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int stateChanges = 0; ///< GL state calls actually made (cache misses), for benchmarks
};

/// GL objects made and not yet deleted, by kind: a leak shows as a count that
/// climbs while the same screens come and go (the soak's check).
struct GlLiveObjects {
    long long buffers = 0, textures = 0, vertexArrays = 0, programs = 0, framebuffers = 0, renderbuffers = 0;
    bool operator==(const GlLiveObjects&) const = default;
};

/// What the context turned out to be.
struct GlInfo {
    std::string version, renderer, vendor, shadingLanguage;
    int major = 0, minor = 0;
    bool es = false;       ///< OpenGL ES 3.x rather than desktop core
    bool software = false; ///< llvmpipe / softpipe / swrast: keep fill rate and filtering modest
    int maxTextureSize = 0;
};

/// Created by the window once its context is current; lives until just before the context goes.
/// All methods must be called on the thread that owns the context. GL object names are plain unsigned so that
/// headers stay free of GL.
class GlDevice {
public:
    /// Reads the context's facts and puts GL in a known state. The context must be current.
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    const GlInfo& info() const { return facts; }
    /// Distinguishes devices over a run (never 0): resources remember it and skip GL calls once it is gone.
    std::uint32_t generation() const { return gen; }

    // ---- bindings ----
    void UseProgram(unsigned program);
    /// Binds a 2D texture (0 = none) to texture unit `unit` (0..15).
    void BindTexture(int unit, unsigned texture);
    void BindVertexArray(unsigned vao);
    void BindArrayBuffer(unsigned buffer);
    /// Binds a framebuffer for drawing and reading and sets the viewport to (0, 0, width, height).
    /// 0 = the window's back buffer, whose size is SetDefaultFramebufferSize's.
    void BindFramebuffer(unsigned framebuffer, int width, int height);
    void BindDefaultFramebuffer() { BindFramebuffer(0, defaultWidth, defaultHeight); }
    void SetDefaultFramebufferSize(int width, int height);
    int defaultFramebufferWidth() const { return defaultWidth; }
    int defaultFramebufferHeight() const { return defaultHeight; }
    unsigned boundFramebuffer() const { return framebuffer; }

    /// Making GL objects goes through these and deleting them through the Delete* below, so the live
    /// counts (LiveObjects) stay true.
    unsigned GenTexture();
    unsigned CreateProgram();
    unsigned GenVertexArray();
    unsigned GenBuffer();
    unsigned GenFramebuffer();
    unsigned GenRenderbuffer();
    /// Deleting GL objects must go through these, so the cache never keeps a name GL may hand out again.
    void DeleteTexture(unsigned texture);
    void DeleteProgram(unsigned program);
    void DeleteVertexArray(unsigned vao);
    void DeleteBuffer(unsigned buffer);
    void DeleteFramebuffer(unsigned framebuffer);
    void DeleteRenderbuffer(unsigned renderbuffer);
    /// The objects made minus those deleted on the newest device (a new device starts from none: the
    /// objects of a lost context went with it). All zero before any device exists.
    static GlLiveObjects LiveObjects();

    // ---- fixed-function state ----
    /// GL window coordinates: origin at the bottom-left of the bound framebuffer.
    void SetViewport(int x, int y, int width, int height);
    void SetScissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0);
    void SetBlend(BlendMode mode);
    void SetDepth(bool test, bool write, DepthFunc func = DepthFunc::LessEqual);
    void SetCull(CullMode mode);
    void SetColorWrite(bool enabled);

    /// Clears the bound framebuffer (colour 0..1, depth to 1) over the whole target, ignoring the scissor.
    void Clear(float r, float g, float b, float a, bool color = true, bool depth = true);

    // ---- draws (counted) ----
    void DrawArrays(Primitive primitive, int first, int count);
    /// Indexed draw from the bound vertex array's element buffer; 16-bit indices, `firstIndex` in indices.
    void DrawElements16(Primitive primitive, int count, int firstIndex = 0);
    void DrawElements32(Primitive primitive, int count, int firstIndex = 0);

    /// Reads (x, y, w, h) of the bound framebuffer (GL coordinates, bottom-left origin) as a top-row-first
    /// bitmap. Reads the back buffer for framebuffer 0.
    Bitmap ReadPixels(int x, int y, int width, int height);

    /// Waits until GL has finished every command so far (benchmarks that must include rasterisation).
    void Finish();
    /// Closes a frame's commands with a fence, then waits until no more than `limit` closed frames are
    /// still being drawn (0 or less: no bound). A driver that queues frames without bound (multi-threaded
    /// software GL on an offscreen surface, where a swap shows nothing and waits for nothing) keeps every
    /// queued frame's buffers and uploads meanwhile.
    void BoundFramesInFlight(int limit);
    /// Closed frames whose drawing may not have finished yet.
    int framesInFlight() const { return fenceCount; }

    /// Forgets the cache after GL was touched behind the device's back, and restores the known state.
    void Invalidate();

    /// Counters since the last EndFrame / ResetStats.
    const RenderStats& stats() const { return current; }
    const RenderStats& lastFrameStats() const { return lastFrame; }
    void ResetStats() { current = {}; }
    /// Ends a frame: the counters become lastFrameStats and restart from zero (the window calls it at swap).
    void EndFrame();

private:
    void CountState() { ++current.stateChanges; }
    void Count(Primitive primitive, int count);

    GlInfo facts;
    std::uint32_t gen = 0;
    static constexpr int maxFences = 4;
    void* fences[maxFences] = {}; ///< GLsync of the frames in flight, oldest first
    int fenceCount = 0;
    RenderStats current, lastFrame;

    unsigned program = 0, vao = 0, arrayBuffer = 0, framebuffer = 0;
    static constexpr int textureUnits = 16;
    unsigned textures[textureUnits] = {};
    int activeUnit = 0;
    int viewport[4] = {0, 0, 0, 0};
    bool scissorOn = false;
    int scissorBox[4] = {0, 0, 0, 0};
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = false, depthWrite = true;
    DepthFunc depthFunc = DepthFunc::Less;
    CullMode cull = CullMode::None;
    bool colorWrite = true;
    int defaultWidth = 0, defaultHeight = 0;
};

} // namespace platform
