// SectionPreview: the picture of a section for the menus, drawn from the map's road: the stretch seen
// from above over the land's ground, the rest of the road faint around it, the hairpins marked, the
// start in green and the finish in red. The same pixels on every run.
#pragma once

#include "game/track/RoadLine.h"
#include "platform/render/Bitmap.h"

namespace SectionPreview {

inline constexpr int width = 768, height = 432;

/// Section `section` (0 to 2, else the full route) of `line` in land `land`'s colours on `w` x `h`
/// texels with the top-left and bottom-right corners cut by `chamfer`. The map's base heading points up
/// the picture downhill and down it `uphill`, where the start (green) and finish (red) change ends.
platform::Bitmap Paint(const RoadLine& line, int land, int section, bool uphill = false, int w = width,
                       int h = height, float chamfer = 0);

} // namespace SectionPreview
