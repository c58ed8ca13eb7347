// Panel: the look's chamfered box drawn in code.
#include "platform/ui/Panel.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

Rect Panel::DrawBounds() const {
    const Rect r = rectTransform().rect();
    float reach = 0;
    if (shadowBlur > 0 || shadow.a > 0)
        reach = std::max(reach, shadowBlur + std::max(std::fabs(shadowOffset.x), std::fabs(shadowOffset.y)));
    if (ringWidth > 0) reach = std::max(reach, ringOffset + ringWidth);
    if (glowWidth > 0) reach = std::max(reach, glowWidth);
    reach += 1; // anti-aliasing
    return {r.x - reach, r.y - reach, r.width + 2 * reach, r.height + 2 * reach};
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
