// Panel: a Graphic drawn in code in the game's look: a chamfered box with a vertical gradient, a hairline,
// a soft shadow and an optional ring outside it (highlight, glow).
#pragma once

#include "platform/ui/Graphic.h"

namespace platform {

/// Every colour is multiplied by the graphic's colour (so a Button's tint and the disabled half alpha
/// reach the whole panel). Lengths are canvas units.
class Panel : public Graphic {
public:
    /// The 45-degree cut of the top-left and bottom-right corners (0 = square).
    float chamfer = 32;
    Color top = Color(0.094f, 0.137f, 0.290f);    ///< gradient at the top edge (#18234A)
    Color bottom = Color(0.067f, 0.102f, 0.220f); ///< gradient at the bottom edge (#111A38)
    /// Inner hairline along the edge (width 0 = none).
    float hairlineWidth = 2;
    Color hairline = Color(1, 1, 1, 0.16f);
    /// Soft shadow under the box (blur 0 = none).
    Vector2 shadowOffset{0, 16}; ///< x right, y down
    float shadowBlur = 32;
    Color shadow = Color(0, 0, 0, 0.5f);
    /// A ring `ringOffset` outside the edge, `ringWidth` wide (width 0 = none), and a glow band outside
    /// the edge fading from `glow` to transparent (width 0 = none).
    float ringOffset = 6, ringWidth = 0;
    Color ring = Color(0.212f, 0.843f, 1.0f);
    float glowWidth = 0;
    Color glow = Color(0.212f, 0.843f, 1.0f, 0.55f);
    /// Bottom lip of buttons: a band `lip` tall under the face in `lipColor` (0 = none).
    float lip = 0;
    Color lipColor = Color(0.725f, 0.208f, 0.039f);

    Rect DrawBounds() const override;
    void OnPopulate(UIDraw& draw) override;
};

} // namespace platform
