// Batch2D: CPU-side collection of 2D geometry, the shape builders and the flush to GL.
#include "platform/render/Batch2D.h"

#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <epoxy/gl.h>

namespace platform {
namespace {
// Angles come in as degrees throughout; this converts them to the radians that cos, sin and tan
// take.
constexpr float pi = 3.14159265358979f;
// Highest vertex count in one batch. Emit numbers vertices from 0, so the largest index handed out
// is 65534, which still fits in std::uint16_t.
constexpr std::size_t maxVertices = 65535; // 16-bit indices

// Positions arrive in target pixels with y pointing down, already transformed on the CPU.
// uPixelToClip is 2/size: on a target 200 wide it is 0.01, so x = 0 lands on clip -1 and x = 200
// on +1. The y term is subtracted from 1 because clip space points up.
constexpr const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextured;
uniform vec2 uPixelToClip;
out vec2 vUv;
out vec4 vColor;
out float vTextured;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTextured = aTextured;
    gl_Position = vec4(aPosition.x * uPixelToClip.x - 1.0, 1.0 - aPosition.y * uPixelToClip.y, 0.0, 1.0);
}
)";

// The per-vertex flag lets plain shapes and images share one draw call, so switching between them
// needs no flush.
constexpr const char* fragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vTextured;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    // Plain shapes skip the texture fetch: on software GL that is most of a fragment's cost.
    fragColor = vTextured > 0.5 ? vColor * texture(uTexture, vUv) : vColor;
}
)";

struct Point {
    float x, y;
};

/// Polygon points from a flat x,y list, with consecutive duplicates (zero-length edges) dropped.
std::vector<Point> ToPoints(std::span<const float> xy) {
    // Coordinates come in pairs. The loop bound i + 1 also keeps a stray last value from being
    // read as half a point when asserts are compiled out.
    assert(xy.size() % 2 == 0);
    std::vector<Point> points;
    points.reserve(xy.size() / 2);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        Point p{xy[i], xy[i + 1]};
        // Each point is compared with the last one kept, not with its predecessor in the input. A
        // zero-length edge would have no direction, and OutwardMiters could not get a normal from
        // it.
        if (!points.empty() && std::abs(points.back().x - p.x) < 1e-4f &&
            std::abs(points.back().y - p.y) < 1e-4f)
            continue;
        points.push_back(p);
    }
    // The polygon is closed implicitly, so a last point equal to the first is a zero-length edge
    // too. Several can pile up at the end, hence a loop; at least one point survives from
    // non-empty input.
    while (points.size() > 1 && std::abs(points.back().x - points.front().x) < 1e-4f &&
           std::abs(points.back().y - points.front().y) < 1e-4f)
        points.pop_back();
    return points;
}

/// Per-vertex directions that move a convex polygon's edges outwards by one unit each (mitred corners).
std::vector<Point> OutwardMiters(const std::vector<Point>& p) {
    const std::size_t n = p.size();
    // The shoelace sum, twice the signed area; only its sign is used. It makes the result
    // independent of the winding. The square (0,0) (1,0) (1,1) (0,1) sums to +2, giving side = 1
    // and (0,-1) as the normal of its first edge, which points out of the square.
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area >= 0 ? 1.0f : -1.0f;
    auto normal = [&](const Point& a, const Point& b) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        // An edge too short to have a direction contributes nothing, so the corner follows its
        // other edge instead of dividing by almost zero.
        if (len < 1e-6f) return Point{0, 0};
        return Point{side * dy / len, -side * dx / len};
    };
    std::vector<Point> miters(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The corner direction is the normalized sum of the normals of the edges before and after
        // it. For the corner (0,0) of that unit square these are (-1,0) and (0,-1); the sum has
        // length 1.414, cosHalf is 0.707, and the miter comes out as (-1,-1), which moves both
        // edges by exactly one.
        Point n0 = normal(p[(i + n - 1) % n], p[i]);
        Point n1 = normal(p[i], p[(i + 1) % n]);
        Point m{n0.x + n1.x, n0.y + n1.y};
        float len = std::sqrt(m.x * m.x + m.y * m.y);
        // The two normals cancel when the outline doubles back on itself. There is no bisector
        // then, so the normal of the following edge is used.
        if (len < 1e-6f) {
            miters[i] = n1;
            continue;
        }
        m.x /= len;
        m.y /= len;
        // Moving each edge by 1 moves the corner by 1 / cos(half the turn); sharp corners are capped.
        float cosHalf = std::max(m.x * n0.x + m.y * n0.y, 0.25f);
        miters[i] = {m.x / cosHalf, m.y / cosHalf};
    }
    return miters;
}

// Six corners, with cuts at the top left and bottom right. A cut of 0 makes its two corner points
// coincide and ToPoints merges them, so a rectangle without cuts yields four points. Cuts are
// limited to half the shorter side: on a 40 by 20 shape a cut of 15 becomes 10.
std::vector<Point> ChamferPoints(const ChamferRect& r) {
    const float limit = std::max(0.0f, std::min(r.width, r.height) * 0.5f);
    const float a = std::clamp(r.cutTopLeft, 0.0f, limit);
    const float b = std::clamp(r.cutBottomRight, 0.0f, limit);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float xy[] = {x0 + a, y0, x1, y0, x1, y1 - b, x1 - b, y1, x0, y1, x0, y0 + a};
    return ToPoints(xy);
}

// Keeps the colour and clears only alpha, so a feather blends towards the same hue; fading to a
// zeroed colour would also shift the rgb values across the band.
Rgba8 Transparent(Rgba8 c) {
    return {c.r, c.g, c.b, 0};
}
} // namespace

// ---- Affine2D ----

Affine2D Affine2D::Rotate(float degrees) {
    // The fields form x' = a*x + c*y + tx and y' = b*x + d*y + ty. Rotate(90) sends (1,0) to
    // (0,1), which looks clockwise on a target whose y points down.
    float r = degrees * pi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

Affine2D Affine2D::ShearX(float degrees) {
    // Adds y * tan(degrees) to x, so points on y = 0 stay put. The tangent grows without bound
    // towards 90 degrees.
    return {1, 0, std::tan(degrees * pi / 180.0f), 1, 0, 0};
}

Affine2D Affine2D::ScaleAbout(float s, float px, float py) {
    // The translation keeps the pivot fixed: with s = 2 and px = 10 it is -10, and 2 * 10 - 10 is
    // 10 again.
    return {s, 0, 0, s, px - s * px, py - s * py};
}

Affine2D Affine2D::operator*(const Affine2D& q) const {
    // The product applies q first and this transform second, as the translation shows: q's offset
    // is run through a, b, c and d before tx and ty are added. Swapping the operands changes the
    // result.
    return {a * q.a + c * q.b, b * q.a + d * q.b,        a * q.c + c * q.d,
            b * q.c + d * q.d, a * q.tx + c * q.ty + tx, b * q.tx + d * q.ty + ty};
}

float Affine2D::LengthScale() const {
    // Square root of the area factor, the geometric mean of the scaling: stretching by 2 and by 8
    // gives 4. Mirroring does not make it negative, and a transform that flattens everything gives
    // 0, which the shape builders test before dividing by it.
    return std::sqrt(std::abs(a * d - b * c));
}

ChamferRect ChamferRect::Grown(float distance) const {
    // Moving a 45-degree cut outwards by d lengthens its legs by d * (2 - sqrt 2); square corners stay
    // square.
    const float k = 2.0f - std::sqrt(2.0f);
    // With k about 0.586, a cut of 10 grown by 5 becomes about 12.93. A negative distance shrinks
    // the shape and stops a cut at 0; from then on it counts as a square corner and growing again
    // does not bring it back. Width and height are not clamped here; the chamfer drawing methods
    // skip shapes where either is not positive.
    auto grow = [&](float cut) { return cut > 0 ? std::max(0.0f, cut + distance * k) : 0.0f; };
    return {x - distance,          y - distance,     width + 2 * distance,
            height + 2 * distance, grow(cutTopLeft), grow(cutBottomRight)};
}

// ---- GPU objects ----

struct Batch2D::Gpu {
    Shader shader;
    Texture white;
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint32_t deviceGeneration = 0;

    ~Gpu() {
        // GL names belong to the device that made them. Once the generation has moved on, the same
        // numbers may name other objects, so nothing is deleted. The check comes before Device()
        // is asked for.
        if (Renderer::DeviceGeneration() != deviceGeneration) return;
        GlDevice& device = Renderer::Device();
        device.DeleteVertexArray(vao);
        device.DeleteBuffer(vbo);
        device.DeleteBuffer(ibo);
    }
};

// The special members are defaulted here, after Gpu is complete, because destroying the
// std::unique_ptr to it needs the full type. A default-constructed batch has no gpu and cannot
// start a pass; Create makes a usable one.
Batch2D::Batch2D() = default;
Batch2D::Batch2D(Batch2D&&) noexcept = default;
Batch2D& Batch2D::operator=(Batch2D&&) noexcept = default;
Batch2D::~Batch2D() = default;

Result<Batch2D> Batch2D::Create() {
    assert(Renderer::HasDevice());
    GlDevice& device = Renderer::Device();
    // The two steps that report errors run before any buffer is generated, so an early return
    // leaves no vertex array or buffer behind.
    auto shader = Shader::Compile("batch2d", vertexSource, fragmentSource);
    if (!shader) return Error{shader.error()};
    // A white texel leaves the vertex colour unchanged when multiplied, so it stands in wherever a
    // batch has no valid texture to sample.
    const Rgba8 whitePixel{255, 255, 255, 255};
    auto white =
        Texture::Create(1, 1, TextureFormat::Rgba8, &whitePixel, {FilterMode::Point, WrapMode::Repeat});
    if (!white) return Error{"batch2d: " + white.error()};

    Batch2D batch;
    batch.gpu = std::make_unique<Gpu>();
    Gpu& g = *batch.gpu;
    g.deviceGeneration = device.generation();
    g.shader = std::move(*shader);
    g.white = std::move(*white);
    g.shader.SetInt("uTexture", 0);

    g.vao = device.GenVertexArray();
    g.vbo = device.GenBuffer();
    g.ibo = device.GenBuffer();
    // Order matters: glVertexAttribPointer stores the array buffer bound at the time of the call
    // into the bound vertex array, so both must be bound before the attributes are described.
    device.BindVertexArray(g.vao);
    device.BindArrayBuffer(g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo); // recorded in the vertex array
    const auto stride = GLsizei(sizeof(BatchVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps colour bytes 0..255 to 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(3);
    // Not normalized, unlike the colour: the byte 1 has to reach the shader as 1.0 to pass its 0.5
    // test, whereas normalizing would turn it into 1/255.
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, textured)));
    // Unbinding keeps a later element buffer binding elsewhere from being recorded into this
    // vertex array.
    device.BindVertexArray(0);

    // Room for 1024 quads, at four vertices and six indices each. This is a starting capacity, not
    // a limit.
    batch.vertices.reserve(4096);
    batch.indices.reserve(6144);
    return batch;
}

// ---- pass and state ----

void Batch2D::StartPass(int width, int height, bool record) {
    // Passes do not nest. Each one starts with alpha blending, no texture and no scissor, so state
    // set in an earlier pass does not carry over. Clearing recordReady also means that a recording
    // still waiting for SubmitRecording can no longer be submitted.
    assert(gpu && !inPass && width > 0 && height > 0);
    inPass = true;
    recording = record;
    recordReady = false;
    targetWidth = width;
    targetHeight = height;
    xf = {};
    texture = drawnTexture = nullptr;
    pendingTextured = false;
    blend = BlendMode::Alpha;
    scissorOn = false;
    counters = {};
    vertices.clear();
    indices.clear();
}

void Batch2D::Begin(int width, int height) {
    StartPass(width, height, false);
    gpu->shader.SetVec2("uPixelToClip", 2.0f / float(width), 2.0f / float(height));
}

void Batch2D::BeginRecording(int width, int height) {
    StartPass(width, height, true);
    // The uniform is left alone here because recording issues no draws; SubmitRecording sets it
    // from the stored size.
    recorded.Clear();
    recorded.width = width;
    recorded.height = height;
}

void Batch2D::End() {
    assert(inPass);
    // Has to run while inPass and recording still hold their values: Flush asserts the first and
    // uses the second to choose between storing the last batch and drawing it.
    Flush();
    inPass = false;
    texture = drawnTexture = nullptr;
    if (recording) {
        recording = false;
        recordReady = true;
        // True until a recording has been submitted, then true when this one differs from the last
        // submitted. If the caller skips submitting, the comparison base stays, so the next
        // recording is still measured against what was really drawn.
        changed = !submittedAny || !recorded.SamePicture(submitted);
    }
}

void Batch2D::SubmitRecording() {
    assert(gpu && !inPass && recordReady && "Batch2D: SubmitRecording after End of a recorded pass");
    // Recording draws nothing, so the counters are restarted and filled by the Draw calls below.
    counters = {};
    targetWidth = recorded.width;
    targetHeight = recorded.height;
    gpu->shader.SetVec2("uPixelToClip", 2.0f / float(targetWidth), 2.0f / float(targetHeight));
    for (const RecordedBatch& b : recorded.batches) {
        // Recorded batches hold plain texture pointers that are dereferenced here, so the textures
        // must still exist between recording and submitting. One that has become invalid is
        // replaced by the white texel.
        const Texture* sampled = b.texture && b.texture->valid() ? b.texture : &gpu->white;
        Draw(std::span(recorded.vertices).subspan(b.vertexStart, b.vertexCount),
             std::span(recorded.indices).subspan(b.indexStart, b.indexCount), sampled, b.blend, b.scissorOn,
             b.scissor);
    }
    // The drawn recording becomes the comparison base, and the older one is emptied for reuse;
    // clearing a vector keeps its capacity. Texture pointers kept in submitted are not followed
    // again, since SamePicture compares content ids.
    std::swap(recorded, submitted);
    recorded.Clear();
    submittedAny = true;
    recordReady = false;
    changed = false;
}

void Batch2D::Recording::Clear() {
    width = height = 0;
    vertices.clear();
    indices.clear();
    batches.clear();
}

bool Batch2D::Recording::SamePicture(const Recording& o) const {
    if (width != o.width || height != o.height || vertices.size() != o.vertices.size() ||
        indices.size() != o.indices.size() || batches.size() != o.batches.size())
        return false;
    // Start offsets need no comparison: batches are appended back to back, so equal counts imply
    // equal offsets. Textures are compared by contentId, so new contents count as a change even
    // behind the same pointer. The scissor rectangle matters only while the test is on, because a
    // disabled one still holds old numbers.
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const RecordedBatch& a = batches[i];
        const RecordedBatch& b = o.batches[i];
        if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount || a.contentId != b.contentId ||
            a.blend != b.blend || a.scissorOn != b.scissorOn ||
            (a.scissorOn && std::memcmp(a.scissor, b.scissor, sizeof a.scissor) != 0))
            return false;
    }
    // BatchVertex has no implicit padding and Emit zeroes the explicit one, so bytes compare pictures.
    // (An empty frame has no buffers at all: memcmp must not see their null pointers.)
    return (vertices.empty() ||
            std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(BatchVertex)) == 0) &&
           (indices.empty() ||
            std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(std::uint16_t)) == 0);
}

void Batch2D::Flush() {
    assert(inPass);
    // Without indices there is nothing to draw, and stray vertices are dropped so that numbering
    // restarts at 0.
    if (indices.empty()) {
        vertices.clear();
        pendingTextured = false;
        return;
    }
    // Null stands for plain geometry and for a texture that is not valid; both end up drawn with
    // the white texel.
    const Texture* sampled =
        pendingTextured && drawnTexture && drawnTexture->valid() ? drawnTexture : nullptr;
    if (recording) {
        // Indices are stored as they are, counted from the start of their own batch. That works
        // because replay passes each batch its own slice of vertices, and it lets a recording hold
        // more vertices in total than 16 bits can number.
        RecordedBatch b;
        b.vertexStart = std::uint32_t(recorded.vertices.size());
        b.vertexCount = std::uint32_t(vertices.size());
        b.indexStart = std::uint32_t(recorded.indices.size());
        b.indexCount = std::uint32_t(indices.size());
        b.texture = sampled;
        b.contentId = sampled ? sampled->contentId() : 0;
        b.blend = blend;
        b.scissorOn = scissorOn;
        std::copy(std::begin(scissor), std::end(scissor), b.scissor);
        recorded.batches.push_back(b);
        recorded.vertices.insert(recorded.vertices.end(), vertices.begin(), vertices.end());
        recorded.indices.insert(recorded.indices.end(), indices.begin(), indices.end());
    } else {
        Draw(vertices, indices, sampled ? sampled : &gpu->white, blend, scissorOn, scissor);
    }
    vertices.clear();
    indices.clear();
    pendingTextured = false;
}

void Batch2D::Draw(std::span<const BatchVertex> v, std::span<const std::uint16_t> idx, const Texture* sampled,
                   BlendMode mode, bool scissorTest, const int rect[4]) {
    GlDevice& device = Renderer::Device();
    // The whole fixed state is set for each draw, so the result does not depend on what other
    // rendering left behind.
    device.SetDepth(false, false, DepthFunc::Always);
    device.SetCull(CullMode::None);
    device.SetColorWrite(true);
    device.SetViewport(0, 0, targetWidth, targetHeight);
    device.SetBlend(mode);
    if (scissorTest) {
        // Our scissor is top-left based; GL's is bottom-left based.
        device.SetScissor(true, rect[0], targetHeight - rect[1] - rect[3], rect[2], rect[3]);
    } else {
        device.SetScissor(false);
    }
    gpu->shader.Use();
    device.BindTexture(0, sampled->glName());
    // The vertex array must be bound before the index upload: GL_ELEMENT_ARRAY_BUFFER is part of
    // its state, so the second glBufferData reaches ibo only through it.
    device.BindVertexArray(gpu->vao);
    device.BindArrayBuffer(gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(BatchVertex)), v.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint16_t)), idx.data(),
                 GL_STREAM_DRAW);
    device.DrawElements16(Primitive::Triangles, int(idx.size()));
    ++counters.drawCalls;
    counters.triangles += int(idx.size() / 3);
}

void Batch2D::SetTransform(const Affine2D& transform) {
    // No flush is needed, because Emit has already applied the old transform to the pending
    // vertices.
    xf = transform;
}

void Batch2D::SetTexture(const Texture* t) {
    if (t == texture) return;
    // Pending plain shapes do not depend on the texture, so only textured geometry using another
    // one forces a flush. A rectangle followed by an image stays in one batch.
    if (pendingTextured && t != drawnTexture) Flush();
    texture = t;
}

void Batch2D::SetBlend(BlendMode mode) {
    if (mode == blend) return;
    // Blend mode and scissor belong to a whole batch, so pending geometry must go out under the
    // old value before the new one is stored. The early return keeps redundant calls from
    // splitting batches.
    if (!indices.empty()) Flush();
    blend = mode;
}

void Batch2D::SetScissor(int x, int y, int w, int h) {
    if (scissorOn && scissor[0] == x && scissor[1] == y && scissor[2] == w && scissor[3] == h) return;
    if (!indices.empty()) Flush();
    scissorOn = true;
    // The rectangle is in target pixels and is not affected by SetTransform. A negative size
    // becomes 0.
    scissor[0] = x, scissor[1] = y, scissor[2] = std::max(w, 0), scissor[3] = std::max(h, 0);
}

void Batch2D::ClearScissor() {
    if (!scissorOn) return;
    if (!indices.empty()) Flush();
    scissorOn = false;
}

void Batch2D::Reserve(std::size_t vertexCount, std::size_t indexCount) {
    assert(inPass && "Batch2D: draw between Begin and End");
    assert(vertexCount <= maxVertices);
    (void)indexCount;
    // Call this before the first Emit of a shape and before reading its base index. A flush
    // empties the vertex list and restarts numbering at 0, so indices taken earlier would point at
    // the wrong vertices. Afterwards the whole shape fits into one batch.
    if (vertices.size() + vertexCount > maxVertices) {
        const Texture* keep = texture;
        Flush();
        texture = keep;
    }
}

std::uint16_t Batch2D::Emit(float x, float y, float u, float v, Rgba8 color, bool textured) {
    BatchVertex out;
    xf.Apply(x, y, out.x, out.y);
    out.u = u;
    out.v = v;
    out.color = color;
    out.textured = textured ? 1 : 0;
    // The first textured vertex of a batch fixes the texture it samples; plain vertices leave the
    // choice open.
    if (textured && !pendingTextured) {
        pendingTextured = true;
        drawnTexture = texture;
    }
    vertices.push_back(out);
    return std::uint16_t(vertices.size() - 1);
}

void Batch2D::FlushIfTextureChanges() {
    if (pendingTextured && drawnTexture != texture) Flush();
}

// ---- raw geometry ----

void Batch2D::PushQuad(const BatchVertex v[4]) {
    Reserve(4, 6);
    FlushIfTextureChanges();
    std::uint16_t i[4];
    for (int k = 0; k < 4; ++k)
        i[k] = Emit(v[k].x, v[k].y, v[k].u, v[k].v, v[k].color, v[k].textured != 0);
    indices.insert(indices.end(), {i[0], i[1], i[2], i[0], i[2], i[3]});
}

void Batch2D::PushTriangles(std::span<const BatchVertex> in, std::span<const std::uint16_t> idx) {
    Reserve(in.size(), idx.size());
    FlushIfTextureChanges();
    // Indices in the input count from 0 within the given mesh. Adding the number of vertices
    // already pending moves them to its place in the batch: with 100 pending, input index 2
    // becomes 102. A single mesh may hold at most maxVertices vertices.
    const auto base = std::uint16_t(vertices.size());
    for (const BatchVertex& v : in)
        Emit(v.x, v.y, v.u, v.v, v.color, v.textured != 0);
    for (std::uint16_t i : idx) {
        assert(i < in.size());
        indices.push_back(std::uint16_t(base + i));
    }
}

// ---- rectangles and images ----

void Batch2D::FillRect(float x, float y, float w, float h, Gradient fill) {
    // Two triangles sharing the diagonal from top left to bottom right. The edges are hard;
    // FillConvex is the way to a feathered rectangle.
    Reserve(4, 6);
    auto a = Emit(x, y, 0, 0, fill.top, false);
    auto b = Emit(x + w, y, 0, 0, fill.top, false);
    auto c = Emit(x + w, y + h, 0, 0, fill.bottom, false);
    auto d = Emit(x, y + h, 0, 0, fill.bottom, false);
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void Batch2D::DrawImage(const Texture& t, float x, float y, float w, float h, Rgba8 tint, float u0, float v0,
                        float u1, float v1) {
    // Set before reserving, so that a texture change flushes first and the four vertices start in
    // the right batch. The texture stays selected afterwards.
    SetTexture(&t);
    Reserve(4, 6);
    auto a = Emit(x, y, u0, v0, tint, true);
    auto b = Emit(x + w, y, u1, v0, tint, true);
    auto c = Emit(x + w, y + h, u1, v1, tint, true);
    auto d = Emit(x, y + h, u0, v1, tint, true);
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void Batch2D::DrawNineSlice(const Texture& t, float x, float y, float w, float h, float sx, float sy,
                            float sw, float sh, const float border[4], float borderScale, Rgba8 tint) {
    SetTexture(&t);
    // A 4 by 4 grid of shared vertices makes nine cells of six indices, hence 16 and 54.
    Reserve(16, 54);
    float left = border[0] * borderScale, top = border[1] * borderScale;
    float right = border[2] * borderScale, bottom = border[3] * borderScale;
    // Borders that do not fit are squeezed in proportion. Left 20 and right 30 in a width of 25
    // give k = 0.5, so they become 10 and 15 and the middle column has no width. Without this the
    // columns would overlap.
    if (left + right > w && left + right > 0) {
        const float k = w / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > h && top + bottom > 0) {
        const float k = h / (top + bottom);
        top *= k, bottom *= k;
    }
    const float xs[4] = {x, x + left, x + w - right, x + w};
    const float ys[4] = {y, y + top, y + h - bottom, y + h};
    const float iw = 1.0f / float(t.width()), ih = 1.0f / float(t.height());
    // Texture coordinates use the unscaled borders in texels, so borderScale and the squeezing
    // change only the drawn size. On a texture 64 wide, sx = 0 with a left border of 16 puts the
    // first cut at u = 0.25.
    const float us[4] = {sx * iw, (sx + border[0]) * iw, (sx + sw - border[2]) * iw, (sx + sw) * iw};
    const float vs[4] = {sy * ih, (sy + border[1]) * ih, (sy + sh - border[3]) * ih, (sy + sh) * ih};
    std::uint16_t id[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            id[r][c] = Emit(xs[c], ys[r], us[c], vs[r], tint, true);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            indices.insert(indices.end(), {id[r][c], id[r][c + 1], id[r + 1][c + 1], id[r][c],
                                           id[r + 1][c + 1], id[r + 1][c]});
}

// ---- shapes ----

namespace {
/// Shape building shared by the fills: the polygon moved out by `distance` along the miters.
std::vector<Point> Offset(const std::vector<Point>& p, const std::vector<Point>& miter, float distance) {
    std::vector<Point> out(p.size());
    for (std::size_t i = 0; i < p.size(); ++i)
        out[i] = {p[i].x + miter[i].x * distance, p[i].y + miter[i].y * distance};
    return out;
}

/// The largest distance a convex polygon can be shrunk by before it turns inside out (its inradius, roughly:
/// half the smaller side of its bounds is a safe bound for the rectangles and discs drawn here).
float ShrinkLimit(const std::vector<Point>& p) {
    // Reads the first point, so the polygon must not be empty; the callers return earlier for
    // fewer than three points.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    return 0.5f * std::min(maxX - minX, maxY - minY);
}
} // namespace

void Batch2D::FillConvex(std::span<const float> xy, Gradient fill, float feather) {
    const float scale = xf.LengthScale();
    const auto points = ToPoints(xy);
    if (points.size() < 3) return;
    // Feathers are asked for in target pixels; geometry is built in the caller's units.
    const float f = scale > 0 ? std::max(feather, 0.0f) / scale : 0.0f;
    float minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points)
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    auto colorAt = [&](float y) {
        // A shape without height takes the top colour, which avoids dividing by zero.
        return maxY > minY ? Lerp(fill.top, fill.bottom, (y - minY) / (maxY - minY)) : fill.top;
    };
    const std::size_t n = points.size();
    if (f <= 0) {
        Reserve(n, (n - 2) * 3);
        const auto base = std::uint16_t(vertices.size());
        for (const Point& p : points)
            Emit(p.x, p.y, 0, 0, colorAt(p.y), false);
        // A triangle fan around the first point: n - 2 triangles, which covers the outline
        // correctly only when it is convex.
        for (std::size_t i = 1; i + 1 < n; ++i)
            indices.insert(indices.end(), {base, std::uint16_t(base + i), std::uint16_t(base + i + 1)});
        return;
    }
    // Solid core inset by half the feather, and a ring fading to nothing half a feather outside the edge.
    const auto miters = OutwardMiters(points);
    // With a feather of 2 pixels at scale 2, f is 1 unit: the core moves in by 0.5 and the ring
    // ends 0.5 outside. The inset is capped for small shapes: an upright rectangle 4 high with f =
    // 10 is inset by 1.998 instead of 5, so its core does not flip over.
    const float inset = std::min(f * 0.5f, ShrinkLimit(points) * 0.999f);
    const auto inner = Offset(points, miters, -inset);
    const auto outer = Offset(points, miters, f * 0.5f);
    Reserve(2 * n, (n - 2) * 3 + n * 6);
    // The inner points take base to base + n - 1 and the outer ones follow in the same order, so
    // point i of the outer ring is base + n + i.
    const auto base = std::uint16_t(vertices.size());
    for (std::size_t i = 0; i < n; ++i)
        Emit(inner[i].x, inner[i].y, 0, 0, colorAt(inner[i].y), false);
    for (std::size_t i = 0; i < n; ++i)
        Emit(outer[i].x, outer[i].y, 0, 0, Transparent(colorAt(outer[i].y)), false);
    for (std::size_t i = 1; i + 1 < n; ++i)
        indices.insert(indices.end(), {base, std::uint16_t(base + i), std::uint16_t(base + i + 1)});
    for (std::size_t i = 0; i < n; ++i) {
        const auto j = (i + 1) % n;
        const auto i0 = std::uint16_t(base + i), i1 = std::uint16_t(base + j);
        const auto o0 = std::uint16_t(base + n + i), o1 = std::uint16_t(base + n + j);
        indices.insert(indices.end(), {i0, o0, o1, i0, o1, i1});
    }
}

void Batch2D::StrokeConvex(std::span<const float> xy, float offset, float width, Rgba8 inner, Rgba8 outer,
                           float feather) {
    const float scale = xf.LengthScale();
    const auto points = ToPoints(xy);
    // The feather is divided by the scale, so a flattening transform must return before that.
    if (points.size() < 3 || width <= 0 || scale <= 0) return;
    const float f = std::max(feather, 0.0f) / scale;
    // Four rings: transparent, inner colour, outer colour, transparent. A band thinner than the feather keeps
    // its centre line and fades by its coverage, so a hairline stays a hairline.
    float r1 = offset + f * 0.5f, r2 = offset + width - f * 0.5f;
    // For offset 0, width 4 and f = 1 the solid band runs from 0.5 to 3.5 and each fade is centred
    // on a true edge. With width 0.25 the radii would cross, so both become 0.125, the alpha is
    // scaled by a coverage of 0.25, and only the two fades remain visible.
    if (r1 > r2) {
        const float coverage = f > 0 ? width / f : 1.0f;
        r1 = r2 = offset + width * 0.5f;
        inner = inner.Faded(coverage);
        outer = outer.Faded(coverage);
    }
    const float r0 = r1 - f, r3 = r2 + f;
    // A ring moved inwards stops just short of ShrinkLimit; rings clamped to the same value
    // coincide and the band between them covers nothing.
    const float limit = -ShrinkLimit(points) * 0.999f;
    const float radii[4] = {std::max(r0, limit), std::max(r1, limit), std::max(r2, limit),
                            std::max(r3, limit)};
    const Rgba8 colors[4] = {Transparent(inner), inner, outer, Transparent(outer)};
    const std::size_t n = points.size();
    const auto miters = OutwardMiters(points);
    Reserve(4 * n, n * 18);
    // Ring r starts at base + r * n, and every ring lists its points in the same order, so
    // neighbouring rings are joined by equal positions.
    const auto base = std::uint16_t(vertices.size());
    for (int ring = 0; ring < 4; ++ring)
        for (std::size_t i = 0; i < n; ++i)
            Emit(points[i].x + miters[i].x * radii[ring], points[i].y + miters[i].y * radii[ring], 0, 0,
                 colors[ring], false);
    for (int ring = 0; ring < 3; ++ring) {
        // Without a feather the outer pairs of rings coincide, so their triangles would have no
        // area.
        if (f <= 0 && ring != 1) continue; // no feather: only the band itself
        for (std::size_t i = 0; i < n; ++i) {
            const auto j = (i + 1) % n;
            const auto a0 = std::uint16_t(base + ring * n + i), a1 = std::uint16_t(base + ring * n + j);
            const auto b0 = std::uint16_t(base + (ring + 1) * n + i),
                       b1 = std::uint16_t(base + (ring + 1) * n + j);
            indices.insert(indices.end(), {a0, b0, b1, a0, b1, a1});
        }
    }
}

void Batch2D::Line(float x0, float y0, float x1, float y1, float width, Rgba8 color, float feather) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction, so nothing is drawn; this also avoids dividing by
    // zero below.
    if (len <= 0 || width <= 0) return;
    // Half the width along the perpendicular. From (0,0) to (10,0) with width 2 this is (0,1),
    // giving the corners (0,1) (10,1) (10,-1) (0,-1). The ends are cut straight, and the feather
    // softens them like the sides.
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    const float xy[] = {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny};
    FillConvex(xy, Gradient::Solid(color), feather);
}

namespace {
// Turns points back into the flat list the convex methods take. The temporary vector lives until
// the end of the calling expression, so the span built from it stays valid during the call.
std::vector<float> Flatten(const std::vector<Point>& points) {
    std::vector<float> xy;
    xy.reserve(points.size() * 2);
    for (const Point& p : points)
        xy.insert(xy.end(), {p.x, p.y});
    return xy;
}
} // namespace

void Batch2D::FillChamfer(const ChamferRect& shape, Gradient fill, float feather) {
    if (shape.width <= 0 || shape.height <= 0) return;
    FillConvex(Flatten(ChamferPoints(shape)), fill, feather);
}

void Batch2D::StrokeChamfer(const ChamferRect& shape, float offset, float width, Rgba8 inner, Rgba8 outer,
                            float feather) {
    if (shape.width <= 0 || shape.height <= 0) return;
    StrokeConvex(Flatten(ChamferPoints(shape)), offset, width, inner, outer, feather);
}

// Here blur is in the caller's units, whereas feather is in target pixels. FillConvex divides by
// the length scale, so blur is multiplied by it first: at scale 2 a blur of 8 goes in as 16 and
// comes back as 8 units.
void Batch2D::ShadowChamfer(const ChamferRect& shape, float dx, float dy, float blur, Rgba8 color) {
    if (shape.width <= 0 || shape.height <= 0) return;
    ChamferRect moved = shape;
    moved.x += dx;
    moved.y += dy;
    // The blur band is centred on the edge: full colour blur/2 inside, nothing blur/2 outside.
    FillConvex(Flatten(ChamferPoints(moved)), Gradient::Solid(color), blur * xf.LengthScale());
}

namespace {
int CircleSegments(float radiusPixels, float sweepDegrees) {
    // About one segment per 3 pixels of circumference: smooth at any size, cheap for small discs.
    const float length = 2.0f * pi * radiusPixels * std::abs(sweepDegrees) / 360.0f;
    // A full circle of radius 50 is about 314 pixels round and gets 105 segments. Tiny circles and
    // short arcs keep at least 8, and the cap of 512 is reached at a radius of about 245 pixels.
    return std::clamp(int(std::ceil(length / 3.0f)), 8, 512);
}
} // namespace

void Batch2D::FillCircle(float cx, float cy, float radius, Gradient fill, float feather) {
    if (radius <= 0) return;
    // The radius is converted to target pixels first, so a small circle under a large zoom still
    // gets enough segments.
    const int segments = CircleSegments(radius * xf.LengthScale(), 360);
    std::vector<float> xy;
    xy.reserve(std::size_t(segments) * 2);
    // The last point stops one step short of 360 degrees, since the polygon closes itself.
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * pi * float(i) / float(segments);
        xy.insert(xy.end(), {cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    FillConvex(xy, fill, feather);
}

void Batch2D::StrokeCircle(float cx, float cy, float radius, float width, Rgba8 color, float startDegrees,
                           float sweepDegrees, float feather) {
    const float scale = xf.LengthScale();
    if (radius <= 0 || width <= 0 || sweepDegrees == 0 || scale <= 0) return;
    const bool closed = std::abs(sweepDegrees) >= 360.0f;
    // Overlapping turns would blend the colour over itself, so anything from a full turn up, in
    // either direction, becomes exactly one.
    if (closed) sweepDegrees = 360.0f;
    // Counted at the outer edge of the band, where the segments are longest.
    const int segments = CircleSegments((radius + width * 0.5f) * scale, sweepDegrees);
    const float f = std::max(feather, 0.0f) / scale;
    float r1 = radius - width * 0.5f + f * 0.5f, r2 = radius + width * 0.5f - f * 0.5f;
    Rgba8 c = color;
    // As in StrokeConvex, a band thinner than the feather collapses to its centre line and fades
    // by coverage: width 0.5 with f = 1 draws at half alpha.
    if (r1 > r2) {
        c = color.Faded(f > 0 ? width / f : 1.0f);
        r1 = r2 = radius;
    }
    // The inner fade stops at the centre, because a negative radius would come out on the opposite
    // side.
    const float radii[4] = {std::max(r1 - f, 0.0f), r1, r2, r2 + f};
    const Rgba8 colors[4] = {Transparent(c), c, c, Transparent(c)};
    // An arc of 105 segments needs 106 columns of points, while a full circle reuses its first
    // column to close the seam.
    const int columns = closed ? segments : segments + 1;
    Reserve(std::size_t(columns) * 4, std::size_t(segments) * 18);
    const auto base = std::uint16_t(vertices.size());
    for (int ring = 0; ring < 4; ++ring)
        for (int i = 0; i < columns; ++i) {
            const float a = (startDegrees + sweepDegrees * float(i) / float(segments)) * pi / 180.0f;
            Emit(cx + radii[ring] * std::cos(a), cy + radii[ring] * std::sin(a), 0, 0, colors[ring], false);
        }
    for (int ring = 0; ring < 3; ++ring) {
        if (f <= 0 && ring != 1) continue;
        for (int i = 0; i < segments; ++i) {
            // Only a full circle wraps round to column 0. An arc ends at its extra column, so its
            // two ends are cut straight along the radius and get no feather.
            const int j = closed ? (i + 1) % segments : i + 1;
            const auto a0 = std::uint16_t(base + ring * columns + i),
                       a1 = std::uint16_t(base + ring * columns + j);
            const auto b0 = std::uint16_t(base + (ring + 1) * columns + i);
            const auto b1 = std::uint16_t(base + (ring + 1) * columns + j);
            indices.insert(indices.end(), {a0, b0, b1, a0, b1, a1});
        }
    }
}

} // namespace platform
