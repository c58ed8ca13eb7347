// Graphic: the base of everything a canvas draws (images, panels, texts): a colour, whether it takes
// pointer hits, and how it writes its geometry into the 2D batch.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Rgba8.h"

namespace platform {

class Canvas;
class RectTransform;
class Texture;

/// What a graphic draws with. The batch's transform is already set so that the graphic works in its own
/// frame: origin at the top-left corner of its rect, x right, y DOWN, in canvas units (the look sheet's
/// convention); (width, height) is the bottom-right corner. Rotation and scale of the RectTransforms above
/// are in the transform.
struct UIDraw {
    Batch2D& batch;
    float width = 0, height = 0; ///< the rect's size in canvas units
    float alpha = 1;             ///< CanvasGroup alpha of the graphic, to multiply into every colour
    float pixelsPerUnit = 1;     ///< pixels per canvas unit along the rect (canvas scale x object scale)

    /// `c` (0..1 floats) with the group alpha applied, as the batch takes it.
    Rgba8 ToRgba(const Color& c) const { return Rgba8::FromFloats(c.r, c.g, c.b, c.a * alpha); }
};

/// A graphic is drawn when it is enabled, its GameObject active and a Canvas lies at or above it. Subclasses
/// (in the game too) override OnPopulate; the base draws its rect in its colour.
class Graphic : public Component, public IAnimatedAlpha {
public:
    /// The graphic's colour (images multiply their picture by it; texts are drawn in it).
    Color color = Color::white;
    /// Whether pointers can hit it. A hit needs the point inside the rect.
    bool raycastTarget = true;
    /// A second colour multiplied into `color`, owned by controls that tint their graphic (a Button's
    /// normal/highlighted/pressed/disabled colours), so game code may set `color` freely.
    Color tint = Color::white;

    Graphic();
    ~Graphic() override;

    /// Animations fade the graphic through its colour's alpha.
    void SetAnimatedAlpha(float value) override { color.a = value; }

    RectTransform& rectTransform() const;
    /// The canvas this graphic belongs to, or null.
    Canvas* canvas() const;
    /// color x tint.
    Color drawColor() const { return color * tint; }

    /// The texture most of the geometry samples (null: plain colour). The renderer groups graphics by it so
    /// that non-overlapping images and texts share batches.
    virtual const Texture* mainTexture() const { return nullptr; }
    /// The local area the geometry may cover (RectTransform local space, y up); the rect unless shadows,
    /// outlines or rings reach outside it. Used to find which graphics overlap.
    virtual Rect DrawBounds() const;
    /// True when `screenPoint` (pixels, y up) hits this graphic (inside its rect by default).
    virtual bool Raycast(Vector2 screenPoint) const;

    /// Called once per frame before any graphic is drawn (texts lay out and fill the glyph atlas here).
    virtual void Prepare(float pixelsPerUnit) { (void)pixelsPerUnit; }
    /// Writes the geometry (see UIDraw for the frame).
    virtual void OnPopulate(UIDraw& draw);
};

} // namespace platform
