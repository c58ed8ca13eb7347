#include "game/ui/look/AppIcon.h"

#include "game/ui/look/Painter.h"
#include "game/ui/look/Palette.h"
#include "game/ui/look/Path.h"

platform::Bitmap AppIcon::Paint(int size) {
    Painter painter(size, size);
    const float s = float(size) / 64; // drawn on a 64-unit grid
    // The tile: the top-left and bottom-right corners cut at 45 degrees, the panel's gradient.
    const float cut = 14 * s, edge = 2 * s, far = float(size) - 2 * s;
    Path tile;
    tile.AddPolygon({{edge + cut, edge}, {far, edge}, {far, far - cut}, {far - cut, far}, {edge, far}, {edge, edge + cut}});
    painter.Fill(tile, Brush::Vertical(edge, far, {{0.0f, Palette::panelTop}, {1.0f, Palette::background1}}));
    // A road sweeping in from the lower left, under the bars.
    Path road;
    road.MoveTo(8 * s, 54 * s).CubicTo(22 * s, 40 * s, 40 * s, 50 * s, 56 * s, 30 * s).Break();
    painter.Stroke(road, 7 * s, Palette::focus, 0.9f);
    // The logo's two slanted bars.
    Path a, b;
    a.AddPolygon({{30 * s, 10 * s}, {40 * s, 10 * s}, {26 * s, 52 * s}, {16 * s, 52 * s}});
    b.AddPolygon({{44 * s, 10 * s}, {50 * s, 10 * s}, {36 * s, 52 * s}, {30 * s, 52 * s}});
    painter.Fill(a, Palette::accent);
    painter.Fill(b, Palette::accentHi, 0.85f);
    if (size >= 32) painter.Stroke(tile, 1.2f * s, Palette::hairline);
    return painter.ToBitmap();
}
