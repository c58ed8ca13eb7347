// Panel: the look's chamfered box drawn in code.
#include "platform/ui/Panel.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

Rect Panel::DrawBounds() const {
    // Reach outside the rect per side, in the top-left frame (y down): the shadow is the box moved by
    // its offset with the blur band centred on its edge; rings and glows lie around the edge.
    const Rect r = rectTransform().rect();
    float left = 0, right = 0, top = 0, bottom = 0;
    if (shadowBlur > 0 && shadow.a > 0) {
        const float half = shadowBlur * 0.5f;
        left = std::max(0.0f, half - shadowOffset.x), right = std::max(0.0f, half + shadowOffset.x);
        top = std::max(0.0f, half - shadowOffset.y), bottom = std::max(0.0f, half + shadowOffset.y);
    }
    float around = 0;
    if (ringWidth > 0) around = std::max(around, ringOffset + ringWidth);
    if (glowWidth > 0) around = std::max(around, glowWidth);
    left = std::max(left, around) + 1, right = std::max(right, around) + 1; // + anti-aliasing
    top = std::max(top, around) + 1, bottom = std::max(bottom, around) + 1;
    return Rect::MinMaxRect(r.xMin() - left, r.yMin() - bottom, r.xMax() + right, r.yMax() + top);
}

void Panel::OnPopulate(UIDraw& draw) {
    const Color base = drawColor();
    const auto rgba = [&](const Color& c) { return draw.ToRgba(c * base); };
    const float w = draw.width, h = draw.height;
    if (w <= 0 || h <= 0) return;
    const float faceHeight = std::max(0.0f, h - std::max(0.0f, lip));
    const ChamferRect whole = ChamferRect::Make(0, 0, w, h, chamfer);
    const ChamferRect face = ChamferRect::Make(0, 0, w, faceHeight, chamfer);
    Batch2D& batch = draw.batch;

    if (shadowBlur > 0 && shadow.a > 0)
        batch.ShadowChamfer(whole, shadowOffset.x, shadowOffset.y, shadowBlur, rgba(shadow));
    if (glowWidth > 0 && glow.a > 0)
        batch.StrokeChamfer(whole, 0, glowWidth, rgba(glow), rgba(glow.WithAlpha(0)));
    if (lip > 0)
        batch.FillChamfer(ChamferRect::Make(0, std::max(0.0f, lip), w, h - lip, chamfer),
                          Gradient::Solid(rgba(lipColor)));
    batch.FillChamfer(face, Gradient{rgba(top), rgba(bottom)});
    if (hairlineWidth > 0 && hairline.a > 0)
        batch.StrokeChamfer(face, -hairlineWidth, hairlineWidth, rgba(hairline));
    if (ringWidth > 0 && ring.a > 0) batch.StrokeChamfer(whole, ringOffset, ringWidth, rgba(ring));
}

} // namespace platform
