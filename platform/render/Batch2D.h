// Batch2D: batched 2D drawing of textured, coloured quads and triangles (UI, HUD, screenshots' overlays),
// with code-drawn shapes for the look: chamfered panels with gradients, hairlines, rings, soft shadows.
#pragma once

#include "platform/core/Result.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Rgba8.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class Texture;

/// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Maps the caller's coordinates (canvas units)
/// to target pixels.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Rotation by `degrees`, clockwise on screen (y points down).
    static Affine2D Rotate(float degrees);
    /// Horizontal shear: x' = x + tan(degrees) * y. Leaning text uses -10 degrees about its baseline.
    static Affine2D ShearX(float degrees);
    /// Scale by `s` about the point (px, py) (the 1.03 hover scale of tiles).
    static Affine2D ScaleAbout(float s, float px, float py);

    /// this after `inner`: (A * B)(p) = A(B(p)).
    Affine2D operator*(const Affine2D& inner) const;
    void Apply(float x, float y, float& outX, float& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
    /// How much lengths grow, sqrt(|det|); feathers given in pixels are divided by it.
    float LengthScale() const;
};

/// One vertex as the batch stores it. Positions are target pixels after the transform.
struct BatchVertex {
    float x = 0, y = 0;        ///< pixels, origin top-left, y down
    float u = 0, v = 0;        ///< texture coordinates (0,0 = texture's top-left)
    Rgba8 color;               ///< multiplies the texel (or is the colour when `textured` is 0)
    std::uint8_t textured = 0; ///< 1: sample the batch's texture; 0: plain colour (joins any texture's batch)
    std::uint8_t pad[3] = {0, 0, 0};
};
static_assert(sizeof(BatchVertex) == 24);

/// A rectangle with its top-left and bottom-right corners cut at 45 degrees: the game's chamfer.
/// `cutTopLeft` and `cutBottomRight` are the lengths of the cut along each side (0 = square corner);
/// each is clamped to half the shorter side.
struct ChamferRect {
    float x = 0, y = 0, width = 0, height = 0;
    float cutTopLeft = 0, cutBottomRight = 0;

    static ChamferRect Make(float x, float y, float w, float h, float cut) { return {x, y, w, h, cut, cut}; }
    /// The same shape grown outwards by `distance` on every edge (negative shrinks), corners still at 45
    /// degrees.
    ChamferRect Grown(float distance) const;
};

/// A vertical gradient over a shape's box: `top` at its top edge, `bottom` at its bottom edge.
struct Gradient {
    Rgba8 top, bottom;
    static Gradient Solid(Rgba8 c) { return {c, c}; }
};

/// Counters of what a Batch2D flushed since Begin (the renderer's stats count all GL draws).
struct BatchStats {
    int drawCalls = 0;
    int triangles = 0;
};

/// Draws into the currently bound framebuffer (the window's back buffer, or a RenderTexture bound through
/// GlDevice::BindFramebuffer). Geometry is collected on the CPU and flushed in as few draws as it can: a
/// flush happens only when the texture (while textured vertices are pending), the blend mode or the scissor
/// changes, when the buffer is full, and at End. Plain-colour shapes never break a batch, so a UI frame of
/// panels, images from one atlas and text costs a handful of draw calls.
///
/// Needs a live GL device (Renderer::HasDevice()). Not thread-safe; one batch per renderer is typical.
class Batch2D {
public:
    static Result<Batch2D> Create();
    Batch2D(Batch2D&&) noexcept;
    Batch2D& operator=(Batch2D&&) noexcept;
    ~Batch2D();

    /// Starts a pass over a target of `width` x `height` pixels (sets the viewport, blending on, depth and
    /// culling off, transform identity, no scissor, no texture). Pixel (0,0) is the target's top-left.
    void Begin(int width, int height);
    /// Flushes what is pending and ends the pass.
    void End();
    /// Draws what is pending now (before drawing other GL content in the middle of a pass). In a recorded
    /// pass it closes the pending batch of the recording instead.
    void Flush();

    // ---- recorded passes: build a frame without GL, draw it only when it differs ----

    /// Starts a pass like Begin that makes no GL call: the batches are kept with their vertices, indices
    /// and state (texture and its contentId, blend, scissor; positions are already transformed). After End,
    /// recordingChanged() tells whether the frame differs from the last submitted one and SubmitRecording()
    /// draws it.
    void BeginRecording(int width, int height);
    /// After End of a recorded pass: the recording differs from the last submitted one (true when nothing
    /// was submitted yet). Any texture upload in between counts as a difference.
    bool recordingChanged() const { return changed; }
    /// Draws the last recorded pass into the bound framebuffer (GL state as Begin leaves it); it becomes
    /// the frame later recordings are compared with. Between End and the next Begin only.
    void SubmitRecording();

    // ---- state: changing it is cheap; it only flushes when it must ----

    /// Transform from the caller's units to target pixels for the vertices pushed from now on (e.g.
    /// Affine2D::Scale(k, k) for a canvas of 1920x1080 units drawn at 1280x720: k = 2/3).
    void SetTransform(const Affine2D& transform);
    const Affine2D& transform() const { return xf; }
    /// The texture textured vertices sample; null = none (textured vertices then read white).
    void SetTexture(const Texture* texture);
    void SetBlend(BlendMode mode);
    /// Clips to the rectangle (x, y, w, h) in target pixels (top-left origin).
    void SetScissor(int x, int y, int w, int h);
    void ClearScissor();

    // ---- raw geometry (positions in the caller's units, mapped by the transform) ----

    /// A quad v[0] top-left, v[1] top-right, v[2] bottom-right, v[3] bottom-left (any convex order works).
    void PushQuad(const BatchVertex v[4]);
    /// Indexed triangles; indices refer to `vertices` (fewer than 65536 vertices per call).
    void PushTriangles(std::span<const BatchVertex> vertices, std::span<const std::uint16_t> indices);

    // ---- rectangles and images ----

    /// An axis-aligned rectangle with a vertical gradient (no anti-aliasing: pixel-aligned use).
    void FillRect(float x, float y, float w, float h, Gradient fill);
    void FillRect(float x, float y, float w, float h, Rgba8 color) {
        FillRect(x, y, w, h, Gradient::Solid(color));
    }
    /// The texture region (u0,v0)-(u1,v1) over the rectangle, tinted by `tint`. Sets the batch's texture.
    void DrawImage(const Texture& texture, float x, float y, float w, float h,
                   Rgba8 tint = {255, 255, 255, 255}, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    /// A 9-slice of the source rectangle (sx, sy, sw, sh) of `texture`, in texels, with borders
    /// (left, top, right, bottom) in texels that keep their size times `borderScale` on screen while the
    /// middle stretches. Borders shrink proportionally when the destination is smaller than them.
    void DrawNineSlice(const Texture& texture, float x, float y, float w, float h, float sx, float sy,
                       float sw, float sh, const float border[4], float borderScale = 1,
                       Rgba8 tint = {255, 255, 255, 255});

    // ---- code-drawn shapes; edges are anti-aliased over `feather` target pixels ----

    /// A convex polygon (points in order, either winding) filled with a vertical gradient over its bounds.
    void FillConvex(std::span<const float> xy, Gradient fill, float feather = 1);
    /// A closed outline: the band from `offset` to `offset + width` outside the polygon's edges (negative
    /// offset = inside), shaded from `inner` (inner side of the band) to `outer`. Hairlines, rings, glows.
    void StrokeConvex(std::span<const float> xy, float offset, float width, Rgba8 inner, Rgba8 outer,
                      float feather = 1);
    /// A straight line of `width` with round-free square ends (check marks, stripes).
    void Line(float x0, float y0, float x1, float y1, float width, Rgba8 color, float feather = 1);

    void FillChamfer(const ChamferRect& shape, Gradient fill, float feather = 1);
    /// A band along the chamfered edge; see StrokeConvex. Hairline: offset -2, width 2. Highlight ring 6 px
    /// outside: offset 6, width 4. Glow: offset 0, width 16, inner cyan 55 %, outer transparent.
    void StrokeChamfer(const ChamferRect& shape, float offset, float width, Rgba8 inner, Rgba8 outer,
                       float feather = 1);
    void StrokeChamfer(const ChamferRect& shape, float offset, float width, Rgba8 color, float feather = 1) {
        StrokeChamfer(shape, offset, width, color, color, feather);
    }
    /// A soft shadow: the shape moved by (dx, dy) and blurred over `blur` units (full `color` inside,
    /// fading to nothing across the blur band centred on the edge). Draw it before the shape.
    void ShadowChamfer(const ChamferRect& shape, float dx, float dy, float blur, Rgba8 color);

    /// A disc of `radius` centred at (cx, cy).
    void FillCircle(float cx, float cy, float radius, Gradient fill, float feather = 1);
    /// A ring between `radius - width/2` and `radius + width/2`, over the arc from `startDegrees` (0 = +x,
    /// clockwise on screen) sweeping `sweepDegrees` (360 = whole ring; spinners use less).
    void StrokeCircle(float cx, float cy, float radius, float width, Rgba8 color, float startDegrees = 0,
                      float sweepDegrees = 360, float feather = 1);

    /// What this batch flushed since Begin.
    const BatchStats& stats() const { return counters; }

private:
    /// The state every pass starts from, drawing or recording.
    void StartPass(int width, int height, bool record);
    struct Gpu;
    /// One batch of a recorded pass: ranges of the recording's arrays and the state it is drawn with.
    struct RecordedBatch {
        std::uint32_t vertexStart = 0, vertexCount = 0, indexStart = 0, indexCount = 0;
        const Texture* texture = nullptr; ///< sampled texture, null = the white texel; alive until submitted
        std::uint64_t contentId = 0;      ///< the texture's contentId when recorded (what is compared)
        BlendMode blend = BlendMode::Alpha;
        bool scissorOn = false;
        int scissor[4] = {0, 0, 0, 0};
    };
    struct Recording {
        int width = 0, height = 0;
        std::vector<BatchVertex> vertices;
        std::vector<std::uint16_t> indices; ///< relative to their batch's first vertex
        std::vector<RecordedBatch> batches;
        void Clear();
        bool SamePicture(const Recording& other) const;
    };

    Batch2D();
    void Draw(std::span<const BatchVertex> v, std::span<const std::uint16_t> idx, const Texture* sampled,
              BlendMode mode, bool scissorOn, const int rect[4]);
    void Reserve(std::size_t vertexCount, std::size_t indexCount);
    std::uint16_t Emit(float x, float y, float u, float v, Rgba8 color, bool textured);
    void FlushIfTextureChanges();

    std::unique_ptr<Gpu> gpu;
    std::vector<BatchVertex> vertices;
    std::vector<std::uint16_t> indices;
    Affine2D xf;
    const Texture* texture = nullptr;
    const Texture* drawnTexture = nullptr; ///< the texture of the pending textured vertices
    bool pendingTextured = false;
    BlendMode blend = BlendMode::Alpha;
    bool scissorOn = false;
    int scissor[4] = {0, 0, 0, 0};
    int targetWidth = 0, targetHeight = 0;
    bool inPass = false;
    bool recording = false;    ///< the current pass records
    bool recordReady = false;  ///< a finished recorded pass waits for SubmitRecording
    bool changed = true;       ///< see recordingChanged()
    bool submittedAny = false; ///< `submitted` holds a frame
    Recording recorded, submitted;
    BatchStats counters;
};

} // namespace platform
