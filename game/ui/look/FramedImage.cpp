// FramedImage: the picture drawn over the rect grown by the margin.
#include "game/ui/look/FramedImage.h"

platform::Rect FramedImage::DrawBounds() const {
    const platform::Rect r = Image::DrawBounds();
    return {r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
}

void FramedImage::OnPopulate(platform::UIDraw& draw) {
    if (margin <= 0) {
        Image::OnPopulate(draw);
        return;
    }
    const platform::Affine2D frame = draw.batch.transform();
    draw.batch.SetTransform(frame * platform::Affine2D::Translate(-margin, -margin));
    platform::UIDraw grown{draw.batch, draw.width + 2 * margin, draw.height + 2 * margin, draw.alpha,
                           draw.pixelsPerUnit};
    Image::OnPopulate(grown);
    draw.batch.SetTransform(frame);
}
