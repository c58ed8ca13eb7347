// Image: a Graphic showing a Sprite (simple, 9-sliced or partly filled) tinted by its colour; without a
// sprite it is a plain rectangle of its colour.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace platform {

class Image : public Graphic {
public:
    enum class Type {
        Simple, ///< the picture stretched over the rect (see preserveAspect)
        Sliced, ///< 9-slice: the sprite's border keeps its size, the middle stretches
        Filled, ///< a part of the picture, fillAmount of it, by fillMethod
    };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// fillOrigin for Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    /// 2 top, 3 left (where the sweep starts).
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };
    enum class Origin360 { Bottom, Right, Top, Left };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0..1 (clamped when drawn): how much of the picture a Filled image shows.
    float fillAmount = 1;
    int fillOrigin = 0;
    /// Radial360 sweeps clockwise (as seen on screen) when true.
    bool fillClockwise = true;
    /// Simple and Filled: fit the picture inside the rect keeping its aspect ratio (centred).
    bool preserveAspect = false;
    /// Sliced: draw the middle part.
    bool fillCenter = true;
    /// Sliced: the border is drawn 1/pixelsPerUnitMultiplier times its normal size.
    float pixelsPerUnitMultiplier = 1;

    /// The sprite's name ("" without a sprite): what tiles look their looks up by.
    const std::string& spriteName() const;
    /// Sets the rect's size to the sprite's size in texels.
    void SetNativeSize();

    const Texture* mainTexture() const override;
    void OnPopulate(UIDraw& draw) override;

    /// Where the picture lands inside a rect of `w` x `h` (top-left frame), after preserveAspect.
    Rect DrawnArea(float w, float h) const;
};

} // namespace platform
