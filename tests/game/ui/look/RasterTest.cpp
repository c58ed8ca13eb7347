// The sprite painters' raster: exact coverage of edges, fill rules, round-pen strokes, blurs that keep the
// amount of ink, SVG path data, and compositing without dark fringes.
#include "game/ui/look/Mask.h"
#include "game/ui/look/Painter.h"
#include "game/ui/look/Path.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Fills shapes whose area is known by formula and compares it with the summed coverage, so a wrong
// edge, winding or cap shows as a number. Path collects contours and can turn a line into the
// outline of its stroke, Mask turns contours into coverage from 0 to 1 per texel, and Painter lays
// colours over each other and hands out a bitmap. Area checks tell how much ink there is; the
// texel checks beside them tell where it lies. Tolerances are tight for upright edges and wider
// for curves and slants.
constexpr float pi = std::numbers::pi_v<float>;

TEST(Mask, CoversShapesWithTheirAreaAndPartialTexelsAtTheirEdges) {
    struct Case {
        const char* what;
        Path path;
        FillRule rule;
        double area;
        double tolerance;
    };
    Path rect, ring, overlap, disc, triangle;
    // Spans x 10.25 to 20.75: columns 10 and 20 get 0.75 each and the nine between them 1, which
    // is 10.5 a row and 105 over ten rows.
    rect.AddRect(10.25f, 5, 10.5f, 10);
    ring.AddRect(4, 4, 32, 32).AddRect(12, 12, 16, 16);
    overlap.AddRect(0, 0, 20, 20).AddRect(10, 10, 20, 20); // two squares wound alike, sharing 10 x 10
    disc.AddCircle(32, 32, 20);
    triangle.AddPolygon({{0, 0}, {40, 0}, {0, 30}});
    // The array copies the paths, so they must be complete by now. The ring appears twice: the
    // same two contours give 768 by the even-odd rule and 1024 by non-zero.
    Case cases[] = {
        {"a rectangle at fractional x", rect, FillRule::NonZero, 105, 1e-3},
        {"a ring: the hole is out", ring, FillRule::EvenOdd, 32 * 32 - 16 * 16, 1e-3},
        {"non-zero without a hole fills it", ring, FillRule::NonZero, 32 * 32, 1e-3},
        {"a union counts shared area once", overlap, FillRule::NonZero, 400 + 400 - 100, 1e-3},
        {"a disc (flattened within 0.1 texel)", disc, FillRule::NonZero, pi * 400, pi * 400 * 0.01},
        {"a slanted edge", triangle, FillRule::NonZero, 600, 1.0},
    };
    for (const Case& c : cases) {
        const Mask m = Mask::Fill(c.path, 64, 64, c.rule);
        EXPECT_NEAR(m.Area(), c.area, c.tolerance) << c.what;
    }
    const Mask m = Mask::Fill(rect, 64, 64);
    EXPECT_NEAR(m.At(10, 8), 0.75f, 1e-4f) << "the left edge covers 3/4 of its texel";
    EXPECT_NEAR(m.At(20, 8), 0.75f, 1e-4f);
    EXPECT_EQ(m.At(15, 8), 1.0f);
    EXPECT_EQ(m.At(9, 8), 0.0f);
    EXPECT_EQ(m.At(15, 15), 0.0f) << "the bottom edge at y 15 leaves row 15 out";
}

TEST(Mask, ShapesLeavingThePictureAreCutAtItsEdge) {
    Path big;
    big.AddRect(-50, -50, 200, 200);
    const Mask m = Mask::Fill(big, 16, 8);
    EXPECT_NEAR(m.Area(), 16 * 8, 1e-3);
    // The mask's box is cut to the picture as well, although the path runs from -50 to 150. Its
    // right end is exclusive, hence 16 and not 15.
    EXPECT_EQ(m.boxX0(), 0);
    EXPECT_EQ(m.boxX1(), 16);
}

TEST(Mask, BlurSpreadsTheEdgeAndKeepsTheInk) {
    Path square;
    // Leaves 40 texels free on every side, so the blurred rim does not reach the picture's border,
    // where ink would be lost.
    square.AddRect(40, 40, 20, 20);
    Mask m = Mask::Fill(square, 100, 100);
    m.Blur(4);
    EXPECT_NEAR(m.Area(), 400, 0.5) << "away from the picture's edges nothing is lost";
    EXPECT_GT(m.At(38, 50), 0.1f) << "ink outside the old edge";
    EXPECT_LT(m.At(41, 50), 0.9f) << "and less inside it";
    EXPECT_NEAR(m.At(50, 50), 1.0f, 0.02f);
    // Texel 40 has its centre half a texel inside the old edge, so its value lies a little above
    // one half; the tolerance covers that.
    EXPECT_NEAR(m.At(40, 50), 0.5f, 0.1f) << "half at the edge";
}

TEST(Path, StrokesAreRoundPensAlongTheLine) {
    Path line;
    // Break ends the contour without closing it, and an open end is what gets a round cap. Two
    // half discs of radius 4 add pi * 16 to the band's 320.
    line.MoveTo(20, 32).LineTo(60, 32).Break();
    const double width = 8;
    const Mask stroke = Mask::Fill(line.Stroked(float(width)), 96, 64);
    EXPECT_NEAR(stroke.Area(), 40 * width + pi * 16, 2.0) << "a band and two round caps";
    Path corner; // a right angle: two bands sharing a 4 x 4 square, a round outer corner and two caps
    corner.MoveTo(20, 20).LineTo(60, 20).LineTo(60, 60).Break();
    // Two bands of 40 x 8, less the 16 they share, plus a quarter disc (pi * 4) outside the corner
    // and two half discs (pi * 16) at the ends: about 687.
    EXPECT_NEAR(Mask::Fill(corner.Stroked(8), 96, 96).Area(), 320 + 320 - 16 + pi * 4 + pi * 16, 3.0);
    Path circle; // a closed contour has no caps and no seam
    circle.AddCircle(48, 48, 30);
    EXPECT_NEAR(Mask::Fill(circle.Stroked(4), 96, 96).Area(), 2 * pi * 30 * 4, 3.0);
}

TEST(Path, SvgPathDataReadsAbsoluteRelativeAndRepeatedCommands) {
    Path absolute, relative;
    absolute.AddSvg("M10 10 L30 10 L30 20 H50 V40 L10 40 Z");
    // "l20 0 0 10" holds two steps, to (30, 10) and then to (30, 20), each measured from the point
    // before it. Both strings therefore pass through the same corners.
    relative.AddSvg("m10 10 l20 0 0 10 h20 v20 l-40 0z"); // "l" repeats without its letter
    ASSERT_EQ(absolute.contours().size(), 1u);
    ASSERT_EQ(relative.contours().size(), 1u);
    const auto& a = absolute.contours()[0].points;
    const auto& r = relative.contours()[0].points;
    ASSERT_EQ(a.size(), r.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, r[i].x) << i;
        EXPECT_FLOAT_EQ(a[i].y, r[i].y) << i;
    }
    Path curve; // a quadratic's flattened points stay on the curve's hull and reach its end
    // The transform is set before the path data so that it applies to the points as they are
    // added: scale 2 and offset 1 take x 0 to 20 into 1 to 41, and the peak at y 10 to 21.
    curve.SetTransform(2, 1, 1).AddSvg("M0 0 Q10 20 20 0");
    const Path::Box box = curve.Bounds();
    EXPECT_FLOAT_EQ(box.x0, 1);
    EXPECT_FLOAT_EQ(box.x1, 41);
    EXPECT_NEAR(box.y1, 1 + 2 * 10, 0.05) << "the curve's peak is half way to its control point";
}

TEST(Painter, CompositesOverAndCarriesColourIntoClearTexels) {
    Painter painter(8, 4);
    Path left, all;
    left.AddRect(0, 0, 4, 4);
    all.AddRect(0, 0, 8, 4);
    painter.Fill(all, platform::Rgba8::Hex(0x0000FF), 0.5f);
    // Red goes over blue: alpha is 0.5 + 0.5 * 0.5 = 0.75, or 191. Red's share is 0.5 / 0.75, or
    // 170, and blue's 0.25 / 0.75, or 85. Painting in the other order would swap the two shares.
    painter.Fill(left, platform::Rgba8::Hex(0xFF0000), 0.5f);
    platform::Bitmap bits = painter.ToBitmap();
    const platform::Rgba8 over = bits.At(1, 1), under = bits.At(6, 1);
    EXPECT_EQ(under, platform::Rgba8::Hex(0x0000FF, 128));
    EXPECT_EQ(over.a, 191) << "0.5 over 0.5 covers 3/4";
    EXPECT_EQ(over.r, 170) << "straight colour: 2/3 red";
    EXPECT_EQ(over.b, 85);

    Painter dot(6, 6);
    Path square;
    square.AddRect(2, 2, 2, 2);
    dot.Fill(square, platform::Rgba8::Hex(0xFF8000));
    bits = dot.ToBitmap();
    // Alpha stays 0, yet the colour is that of the square. Filtered sampling blends neighbouring
    // texels, and black in the clear ones would darken the sprite's rim.
    EXPECT_EQ(bits.At(1, 2), (platform::Rgba8{0xFF, 0x80, 0x00, 0})) << "a clear neighbour takes the colour";
    EXPECT_EQ(bits.At(0, 0).a, 0);
}

} // namespace
