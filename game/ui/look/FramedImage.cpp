// FramedImage: the picture drawn over the rect grown by the margin; a pressed face drawn shorter, its lip's
// top rows covered by the face.
#include "game/ui/look/FramedImage.h"

#include "platform/render/Batch2D.h"
#include "platform/render/Texture.h"

#include <algorithm>

namespace {

platform::BatchVertex Corner(float x, float y, float u, float v, platform::Rgba8 c) {
    platform::BatchVertex vertex;
    vertex.x = x, vertex.y = y, vertex.u = u, vertex.v = v;
    vertex.color = c;
    vertex.textured = 1;
    return vertex;
}

/// The rows `y0` to `y1` (frame units, y down) of `sprite`'s 9-slice laid over `width` x `height`, as
/// Image lays a sliced sprite out: only the bottom row of slices is drawn (the lip lies in it).
void BottomSliceRows(platform::Batch2D& batch, const platform::Sprite& sprite, float units, float width,
                     float height, float y0, float y1, platform::Rgba8 c) {
    const platform::Texture* texture = sprite.texture.get();
    if (!texture || !texture->valid() || texture->width() <= 0 || texture->height() <= 0) return;
    const float tw = float(texture->width()), th = float(texture->height());
    float l = sprite.border.x * units, b = sprite.border.y * units;
    float r = sprite.border.z * units, t = sprite.border.w * units;
    if (l + r > width && l + r > 0) {
        const float k = width / (l + r);
        l *= k, r *= k;
    }
    if (t + b > height && t + b > 0) b *= height / (t + b);
    const float top = height - b; // the bottom row of slices: `top` to `height`
    y0 = std::max(y0, top), y1 = std::min(y1, height);
    if (y1 <= y0 || b <= 0) return;
    const float u0 = sprite.rect.x / tw, u1 = (sprite.rect.x + sprite.rect.width) / tw;
    const float vTop = (sprite.rect.y + sprite.rect.height - sprite.border.y) / th;
    const float vBottom = (sprite.rect.y + sprite.rect.height) / th;
    const auto v = [&](float y) { return vTop + (vBottom - vTop) * (y - top) / b; };
    const float xs[4] = {0, l, width - r, width};
    const float us[4] = {u0, u0 + sprite.border.x / tw, u1 - sprite.border.z / tw, u1};
    batch.SetTexture(texture);
    for (int col = 0; col < 3; ++col) {
        if (xs[col + 1] <= xs[col]) continue;
        const platform::BatchVertex q[4] = {Corner(xs[col], y0, us[col], v(y0), c),
                                            Corner(xs[col + 1], y0, us[col + 1], v(y0), c),
                                            Corner(xs[col + 1], y1, us[col + 1], v(y1), c),
                                            Corner(xs[col], y1, us[col], v(y1), c)};
        batch.PushQuad(q);
    }
}

} // namespace

float FramedImage::Sink() const {
    if (!lipCover || lip <= 0 || type != Type::Sliced) return 0;
    return std::clamp(press, 0.0f, lip);
}

platform::Rect FramedImage::DrawBounds() const {
    const platform::Rect r = Image::DrawBounds();
    return {r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
}

void FramedImage::OnPopulate(platform::UIDraw& draw) {
    const float sink = Sink();
    if (margin <= 0 && sink <= 0) {
        Image::OnPopulate(draw);
        return;
    }
    // Pressed, the face is drawn `sink` shorter from the bottom: the rect came down by as much, so the
    // picture's bottom (the lip's lower edge and the shadow) stays put while its top follows the press.
    const float height = draw.height - sink;
    const platform::Affine2D frame = draw.batch.transform();
    draw.batch.SetTransform(frame * platform::Affine2D::Translate(-margin, -margin));
    platform::UIDraw grown{draw.batch, draw.width + 2 * margin, height + 2 * margin, draw.alpha,
                           draw.pixelsPerUnit};
    Image::OnPopulate(grown);
    if (sink > 0) {
        // The face over the lip's top `sink` rows: the lip shows `lip - sink`.
        const platform::Rgba8 c = draw.ToRgba(drawColor());
        const float units = (lipCover->pixelsPerUnit > 0 ? 100.0f / lipCover->pixelsPerUnit : 1.0f) /
                            (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        const float lipTop = margin + height - lip;
        if (c.a > 0)
            BottomSliceRows(draw.batch, *lipCover, units, grown.width, grown.height, lipTop, lipTop + sink, c);
    }
    draw.batch.SetTransform(frame);
}
