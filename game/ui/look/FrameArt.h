// FrameArt: the 9-slice pictures of chamfered elements painted in code: panels, button faces with their
// lip, tile frames, the highlight ring with its glow and the selected frame, plus rounded pills.
#pragma once

#include "game/ui/look/Painter.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Rgba8.h"

#include <vector>

/// One chamfered element's look. The picture is the element's box with `margin` texels around it (room
/// for the shadow, the ring and the glow); a 9-slice with `Border()` texels on every side keeps the
/// corners while the middle stretches to any size.
struct FrameStyle {
    float chamfer = 24; ///< the 45-degree cut of the top-left and bottom-right corners
    float margin = 40;
    std::vector<Brush::Stop> fill; ///< the face's gradient top to bottom; empty = no face (tile frames)
    float lip = 0;                 ///< the bottom lip's height (buttons)
    platform::Rgba8 lipColor;
    float topLight = 0; ///< alpha of a 3-texel white band along the top edge
    float hairline = 0; ///< alpha of the 2-texel white hairline inside the edge
    float shadowOffset = 0, shadowBlur = 0, shadowAlpha = 0; ///< y offset, blur (2 sigma), black alpha
    bool ring = false;    ///< the highlight: 4-texel cyan ring 6 outside the edge and a 16-texel glow
    float innerFrame = 0; ///< width of a frame inside the edge (the selected look)
    platform::Rgba8 innerColor;

    /// The corner zone a 9-slice must keep: the chamfer and what is drawn along it.
    float Corner() const { return chamfer + 16; }
    /// The 9-slice border in texels (margin + corner zone), the same on all four sides.
    int Border() const;
    /// The picture's side in texels.
    int Size() const;
};

class FrameArt {
public:
    static platform::Bitmap Paint(const FrameStyle& frame);
    /// The face's gradient over the lip's rows alone, on the same picture as Paint's (a button pressed onto
    /// its lip is drawn with the top of these rows over the lip). Clear without a lip or a face.
    static platform::Bitmap LipCover(const FrameStyle& frame);
    /// A rounded pill of height 2 x `radius` (+ 2 texels of room), `fill` with a `hairline` alpha edge;
    /// 9-slice border `radius` + 1 left and right, 1 at the top and bottom.
    static platform::Bitmap Pill(int radius, platform::Rgba8 fill, float hairline);
    /// The shade over the lower part of a tile's picture: clear at its top edge, background 0 at `alpha` at
    /// its bottom, its bottom-right corner cut by the chamfer, on `width` x `height` texels.
    static platform::Bitmap Shade(int width, int height, float chamfer, float alpha);
    /// A filled disc of `diameter` texels with `color`, and a white check mark on it when `check`.
    static platform::Bitmap Disc(int diameter, platform::Rgba8 color, bool check);
};
