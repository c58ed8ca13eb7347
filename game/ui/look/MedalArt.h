// MedalArt: the medal pictures painted in code: a silhouette per tier (more corners, higher rank: coin,
// hexagon point up, 8-point star around a disc, cut gem), a face, the tier's letter and a dark outline
// that keeps the medal readable on bright photos.
#pragma once

#include "game/ui/look/MedalTier.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Rgba8.h"

class MedalArt {
public:
    /// A tier's metal: light, middle and dark tones, and the letter's colour.
    struct Metal {
        platform::Rgba8 hi, mid, lo, letter;
    };
    static Metal MetalOf(MedalTier tier);

    /// The medal on a square of `texels` (the art is drawn on a 256-unit grid and scaled). `small` is the
    /// variant for 24-72 units on screen: a thicker outline, a larger letter and no gloss.
    static platform::Bitmap Paint(MedalTier tier, int texels, bool small);
    /// The rays behind a medal on a square of `texels`: 16 soft beams and a glow in the tier's light tone,
    /// fading out towards the edge (transparent corners, so it can turn).
    static platform::Bitmap PaintRays(MedalTier tier, int texels);
};
