// Image: a sprite drawn simple, 9-sliced or partly filled (horizontal, vertical, radial).
#include "platform/ui/Image.h"

#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

/// The sprite's texture region as uv.
struct UvBox {
    // The full 0..1 range is what a sprite without a usable texture gets.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Turns the texel rect into fractions of the texture: x 64 and width 32 in a texture 256 wide give
// u 0.25 to 0.375. The size check comes first because both sizes are divisors.
UvBox SpriteUv(const Sprite& s) {
    if (!s.texture || s.texture->width() <= 0 || s.texture->height() <= 0) return {};
    const float tw = float(s.texture->width()), th = float(s.texture->height());
    return {s.rect.x / tw, s.rect.y / th, (s.rect.x + s.rect.width) / tw, (s.rect.y + s.rect.height) / th};
}

BatchVertex Vertex(float x, float y, float u, float v, Rgba8 c, bool textured) {
    BatchVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    vertex.color = c;
    vertex.textured = textured ? 1 : 0;
    return vertex;
}

void Quad(Batch2D& batch, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          Rgba8 c, bool textured) {
    // Empty or inverted quads are dropped here, so callers may pass zero-width borders without
    // checking.
    if (x1 <= x0 || y1 <= y0) return;
    const BatchVertex q[4] = {Vertex(x0, y0, u0, v0, c, textured), Vertex(x1, y0, u1, v0, c, textured),
                              Vertex(x1, y1, u1, v1, c, textured), Vertex(x0, y1, u0, v1, c, textured)};
    batch.PushQuad(q);
}

/// The point where the ray at `degrees` (clockwise on screen from +x) leaves the square [-1, 1]^2.
Vector2 OnSquare(float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    // Stretches the ray until its longer component is 1: 45 degrees gives (0.707, 0.707) x 1.414 =
    // (1, 1), a corner. The longer component is never below about 0.7, so the division is sound.
    const float t = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
    return {std::clamp(dx * t, -1.0f, 1.0f), std::clamp(dy * t, -1.0f, 1.0f)};
}

} // namespace

const std::string& Image::spriteName() const {
    // A static empty string gives the returned reference something to refer to when there is no
    // sprite.
    static const std::string none;
    return sprite ? sprite->name : none;
}

void Image::SetNativeSize() {
    if (!sprite || sprite->rect.width <= 0) return;
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect.width);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect.height);
}

const Texture* Image::mainTexture() const {
    // A texture that is not valid counts as none, and OnPopulate then draws in plain colour.
    return sprite && sprite->texture && sprite->texture->valid() ? sprite->texture.get() : nullptr;
}

Rect Image::DrawnArea(float w, float h) const {
    if (!preserveAspect || type == Type::Sliced || !sprite || sprite->rect.width <= 0 ||
        sprite->rect.height <= 0 || w <= 0 || h <= 0)
        return {0, 0, w, h};
    const float aspect = sprite->rect.width / sprite->rect.height;
    // A rect wider than the picture leaves bars left and right: a square sprite in 200 x 100 is
    // 100 wide and starts at x 50.
    if (w / h > aspect) {
        const float fitted = h * aspect;
        return {(w - fitted) * 0.5f, 0, fitted, h};
    }
    const float fitted = w / aspect;
    return {0, (h - fitted) * 0.5f, w, fitted};
}

void Image::OnPopulate(UIDraw& draw) {
    const Rgba8 c = draw.ToRgba(drawColor());
    if (c.a == 0) return;
    const Texture* texture = mainTexture();
    const bool textured = texture != nullptr;
    if (textured) draw.batch.SetTexture(texture);
    const UvBox uv = sprite ? SpriteUv(*sprite) : UvBox{};
    const Rect area = DrawnArea(draw.width, draw.height);

    if (type == Type::Sliced && sprite && sprite->hasBorder()) {
        // Borders keep their size (in canvas units) while the middle stretches; when the rect is smaller
        // than two borders they shrink together.
        const float units = (sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f) /
                            (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        // The border is stored as left, bottom, right, top in x, y, z, w. At 200 pixels per unit
        // and multiplier 1, units is 0.5 and a 20 texel border is drawn 10 wide.
        float l = sprite->border.x * units, b = sprite->border.y * units;
        float r = sprite->border.z * units, t = sprite->border.w * units;
        // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each; the middle
        // column is then empty.
        if (l + r > draw.width && l + r > 0) {
            const float k = draw.width / (l + r);
            l *= k, r *= k;
        }
        if (t + b > draw.height && t + b > 0) {
            const float k = draw.height / (t + b);
            t *= k, b *= k;
        }
        const float tw = texture ? float(texture->width()) : 1, th = texture ? float(texture->height()) : 1;
        const float xs[4] = {0, l, draw.width - r, draw.width};
        const float ys[4] = {0, t, draw.height - b, draw.height};
        // The uv cuts use the unscaled border texels, so a shrunken border shows its whole picture
        // squeezed instead of cropped. In vs the top border (w) comes first, since v0 belongs to
        // the top edge.
        const float us[4] = {uv.u0, uv.u0 + sprite->border.x / tw, uv.u1 - sprite->border.z / tw, uv.u1};
        const float vs[4] = {uv.v0, uv.v0 + sprite->border.w / th, uv.v1 - sprite->border.y / th, uv.v1};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !fillCenter) continue;
                Quad(draw.batch, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1],
                     vs[row + 1], c, textured);
            }
        return;
    }

    // Sliced images without a sprite or a border also end up here, as a single quad.
    if (type != Type::Filled) {
        Quad(draw.batch, area.x, area.y, area.x + area.width, area.y + area.height, uv.u0, uv.v0, uv.u1,
             uv.v1, c, textured);
        return;
    }

    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    if (fillMethod == FillMethod::Horizontal) {
        const bool fromRight = fillOrigin == OriginRight;
        // The same fractions cut both position and uv, so the picture is cropped, not squashed:
        // 0.25 from the right covers 0.75 to 1.
        const float t0 = fromRight ? 1 - amount : 0, t1 = fromRight ? 1 : amount;
        Quad(draw.batch, area.x + area.width * t0, area.y, area.x + area.width * t1, area.y + area.height,
             lerp(uv.u0, uv.u1, t0), uv.v0, lerp(uv.u0, uv.u1, t1), uv.v1, c, textured);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        // t runs down the frame (0 = top); a fill from the bottom keeps the lower part.
        const bool fromTop = fillOrigin == OriginTop;
        const float t0 = fromTop ? 0 : 1 - amount, t1 = fromTop ? amount : 1;
        Quad(draw.batch, area.x, area.y + area.height * t0, area.x + area.width, area.y + area.height * t1,
             uv.u0, lerp(uv.v0, uv.v1, t0), uv.u1, lerp(uv.v0, uv.v1, t1), c, textured);
        return;
    }

    // Radial360: a fan from the centre over the swept part of the rect's outline, corners included.
    static constexpr float startAngle[4] = {90, 0, 270, 180}; // bottom, right, top, left (clockwise from +x)
    // The clamp keeps an out-of-range fillOrigin from indexing past the table.
    const float start = startAngle[std::clamp(fillOrigin, 0, 3)];
    // Angles grow clockwise because y runs down, so an anticlockwise fill has a negative sweep.
    const float sweep = amount * 360.0f * (fillClockwise ? 1.0f : -1.0f);
    std::vector<float> angles{start};
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    // Corners lie at 45 + 90k degrees, and the loop starts from the last one at or below lo. A
    // clockwise half fill from the bottom spans 90 to 270: 45 is skipped, 135 and 225 are added.
    // Without them the fan's edge would cut straight across the corners. The strict comparisons
    // keep a corner that is itself an end from being added twice.
    for (float corner = std::floor((lo - 45) / 90) * 90 + 45; corner < hi; corner += 90)
        if (corner > lo) angles.push_back(corner);
    // The corners were gathered in rising order; an anticlockwise fan needs them falling, so that
    // neighbouring vertices stay neighbours on the outline. The start angle is left in first
    // place.
    if (!fillClockwise) std::sort(angles.begin() + 1, angles.end(), std::greater<float>());
    angles.push_back(start + sweep);

    std::vector<BatchVertex> vertices;
    std::vector<std::uint16_t> indices;
    const auto at = [&](Vector2 p) { // p in [-1, 1]^2 of the area
        // Maps -1..1 to 0..1, used for both position and uv so that the picture stays in place as
        // the fill changes.
        const float tx = (p.x + 1) * 0.5f, ty = (p.y + 1) * 0.5f;
        return Vertex(area.x + area.width * tx, area.y + area.height * ty, lerp(uv.u0, uv.u1, tx),
                      lerp(uv.v0, uv.v1, ty), c, textured);
    };
    vertices.push_back(at({0, 0}));
    for (float a : angles)
        vertices.push_back(at(OnSquare(a)));
    // Each triangle joins the centre, vertex 0, to two neighbouring outline points. The half fill
    // above has 4 outline points and so 3 triangles.
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.push_back(0);
        indices.push_back(std::uint16_t(i));
        indices.push_back(std::uint16_t(i + 1));
    }
    draw.batch.PushTriangles(vertices, indices);
}

} // namespace platform
