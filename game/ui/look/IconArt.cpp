// IconArt: the symbols, each on the 48-unit grid its strokes are measured on.
#include "game/ui/look/IconArt.h"

#include "game/ui/look/Painter.h"
#include "game/ui/look/Path.h"

namespace {

using platform::Rgba8;

// Paints each menu symbol in white at the size asked for. Paint sets up a canvas and a Pen that
// holds the scale from the 48-unit grid to texels, Draw adds the shapes belonging to the enum
// value, and the canvas is then turned into the bitmap. Paths handed out by the Pen already carry
// the scale, so shapes are written in grid units with y pointing down. Name stands apart from the
// painting and maps the same enum values to fixed strings.
constexpr Rgba8 white = Rgba8::Hex(0xFFFFFF);

// The gear's outline (twelve rounded teeth) on the 48-unit grid.
constexpr const char* gearOutline =
    "M25.14 6.06 Q25.85 5.09 27.03 5.32 L28.33 5.58 Q29.51 5.82 29.79 6.98 L30.54 10.04 "
    "Q30.83 11.21 31.83 11.88 L32.2 12.12 Q33.19 12.79 34.38 12.6 L37.5 12.12 Q38.68 11.94 39.35 12.94 "
    "L40.09 14.04 Q40.75 15.04 40.13 16.06 L38.5 18.76 Q37.87 19.78 38.11 20.96 L38.19 21.4 "
    "Q38.43 22.57 39.4 23.28 L41.94 25.14 Q42.91 25.85 42.68 27.03 L42.42 28.33 Q42.18 29.51 41.02 29.79 "
    "L37.96 30.54 Q36.79 30.83 36.12 31.83 L35.88 32.2 Q35.21 33.19 35.4 34.38 L35.88 37.5 "
    "Q36.06 38.68 35.06 39.35 L33.96 40.09 Q32.96 40.75 31.94 40.13 L29.24 38.5 Q28.22 37.87 27.04 38.11 "
    "L26.6 38.19 Q25.43 38.43 24.72 39.4 L22.86 41.94 Q22.15 42.91 20.97 42.68 L19.67 42.42 "
    "Q18.49 42.18 18.21 41.02 L17.46 37.96 Q17.17 36.79 16.17 36.12 L15.8 35.88 Q14.81 35.21 13.62 35.4 "
    "L10.5 35.88 Q9.32 36.06 8.65 35.06 L7.91 33.96 Q7.25 32.96 7.87 31.94 L9.5 29.24 "
    "Q10.13 28.22 9.89 27.04 L9.81 26.6 Q9.57 25.43 8.6 24.72 L6.06 22.86 Q5.09 22.15 5.32 20.97 "
    "L5.58 19.67 Q5.82 18.49 6.98 18.21 L10.04 17.46 Q11.21 17.17 11.88 16.17 L12.12 15.8 "
    "Q12.79 14.81 12.6 13.62 L12.12 10.5 Q11.94 9.32 12.94 8.65 L14.04 7.91 Q15.04 7.25 16.06 7.87 "
    "L18.76 9.5 Q19.78 10.13 20.96 9.89 L21.4 9.81 Q22.57 9.57 23.28 8.6Z";

/// Paints on the 48-unit grid.
class Pen {
public:
    // Keeps a reference to the painter, so the painter must outlive the pen. `scale` is texels per
    // grid unit: a 96-texel icon gives 96 / 48 = 2.
    Pen(Painter& painter, float scale) : painter(painter), s(scale) {}
    // The scale is set before a point is added, so fills need no further scaling. A stroke's width
    // is not part of the path and is multiplied separately: width 4 at scale 2 comes out 8 texels
    // wide.
    Path P() const {
        Path p;
        p.SetTransform(s);
        return p;
    }
    /// Strokes in grid units (default 4).
    void Stroke(const Path& p, float width = 4) { painter.Stroke(p, width * s, white); }
    void Fill(const Path& p, float opacity = 1, FillRule rule = FillRule::NonZero) {
        painter.Fill(p, white, opacity, rule);
    }
    /// Fills `p` with `hole` cut out of it.
    void FillWithHole(const Path& p, const Path& hole) {
        // The hole has to be taken out of the mask before painting, because a white shape laid
        // over white would not show. Both masks have the canvas size, so they line up texel for
        // texel.
        Mask m = Mask::Fill(p, painter.width(), painter.height());
        m.Subtract(Mask::Fill(hole, painter.width(), painter.height()));
        painter.Apply(m, Brush::Solid(white));
    }

private:
    Painter& painter;
    float s;
};

// Lines left open end in Break; closed outlines end in Close or come from an Add call. There is no
// default case, so a value outside the enum paints nothing.
void Draw(Icon icon, Pen& pen) {
    switch (icon) {
    case Icon::Back:
        pen.Stroke(pen.P().MoveTo(29, 10).LineTo(15, 24).LineTo(29, 38).Break(), 5);
        break;
    case Icon::Forward:
        pen.Stroke(pen.P().MoveTo(18, 8).LineTo(34, 24).LineTo(18, 40).Break(), 6);
        break;
    case Icon::Check:
        pen.Stroke(pen.P().MoveTo(10, 25).LineTo(20, 35).LineTo(38, 14).Break(), 6);
        break;
    case Icon::Close:
        pen.Stroke(pen.P().MoveTo(13, 13).LineTo(35, 35).Break().MoveTo(35, 13).LineTo(13, 35).Break(), 5);
        break;
    case Icon::Lock: {
        // With y down, the arc from 180 to 360 degrees passes over the top at y 15 - 9 = 6, from
        // the left leg at x 15 to the right leg at x 33. Both legs end at y 21, the top edge of
        // the body.
        pen.Stroke(pen.P().MoveTo(15, 21).LineTo(15, 15).ArcTo(24, 15, 9, 180, 360).LineTo(33, 21).Break());
        // The disc reaches down to y 33 and the slot starts at y 31, so the two parts join into
        // one keyhole.
        Path keyhole = pen.P().AddCircle(24, 30, 3);
        keyhole.AddRoundRect(22.5f, 31, 3, 6, 1.5f);
        pen.FillWithHole(pen.P().AddRoundRect(9, 21, 30, 21, 4), keyhole);
        break;
    }
    case Icon::Gear:
        pen.FillWithHole(pen.P().AddSvg(gearOutline), pen.P().AddCircle(24, 24, 7));
        break;
    case Icon::User:
        pen.Stroke(pen.P().AddCircle(24, 16, 8));
        pen.Stroke(
            pen.P().MoveTo(8, 42).CubicTo(9, 32, 15, 28, 24, 28).CubicTo(33, 28, 39, 32, 40, 42).Break());
        break;
    case Icon::Trophy:
        // The bowl's arc from 0 to 180 degrees sags to y 19 + 9 = 28, exactly where the stem
        // starts. Each handle leaves the bowl at y 11 and comes back to it at y 21.
        pen.Stroke(pen.P().MoveTo(15, 7).LineTo(33, 7).LineTo(33, 19).ArcTo(24, 19, 9, 0, 180).Close());
        pen.Stroke(pen.P().MoveTo(15, 11).LineTo(8, 11).LineTo(8, 14).ArcTo(15, 14, 7, 180, 90).Break());
        pen.Stroke(pen.P().MoveTo(33, 11).LineTo(40, 11).LineTo(40, 14).ArcTo(33, 14, 7, 0, 90).Break());
        pen.Stroke(pen.P().MoveTo(24, 28).LineTo(24, 35).Break());
        pen.Stroke(pen.P().AddPolygon({{15, 41}, {33, 41}, {31, 35}, {17, 35}}));
        break;
    case Icon::Flag: {
        pen.Stroke(pen.P().MoveTo(11, 43).LineTo(11, 6).Break());
        const Path cloth = pen.P().AddPolygon({{11, 8}, {37, 8}, {33, 16}, {37, 24}, {11, 24}});
        pen.Fill(cloth, 0.25f);
        pen.Stroke(cloth);
        // A checker of 6.5 x 8 squares, the two rows shifted by one column. The last square is
        // only 3.5 wide and ends at x 34, because the cloth's notch comes in to x 33 at y 16 and a
        // full square would stick out to x 37.
        Path squares = pen.P();
        squares.AddRect(11, 8, 6.5f, 8)
            .AddRect(24, 8, 6.5f, 8)
            .AddRect(17.5f, 16, 6.5f, 8)
            .AddRect(30.5f, 16, 3.5f, 8);
        pen.Fill(squares);
        break;
    }
    case Icon::Wheel:
        pen.Stroke(pen.P().AddCircle(24, 24, 17));
        pen.Fill(pen.P().AddCircle(24, 26, 4.5f));
        // The ends of the crossbar lie about 16 units from the centre, within the rim's stroke
        // (radius 15 to 19), so they meet the rim without a gap or an overshoot.
        pen.Stroke(pen.P().MoveTo(8, 22).CubicTo(14, 19, 34, 19, 40, 22).Break());
        pen.Stroke(pen.P().MoveTo(24, 31).LineTo(24, 41).Break());
        break;
    case Icon::Gift:
        pen.Stroke(pen.P().AddRoundRect(7, 18, 34, 9, 2));
        pen.Stroke(pen.P().MoveTo(10, 27).LineTo(10, 41).LineTo(38, 41).LineTo(38, 27).Break());
        pen.Stroke(pen.P().MoveTo(24, 18).LineTo(24, 41).Break());
        // Both loops of the bow are one closed path that starts, crosses and ends at the knot (24,
        // 18). The right loop mirrors the left about x 24 (13 and 35, 11 and 37), so a change on
        // one side needs its twin.
        pen.Stroke(pen.P()
                       .MoveTo(24, 18)
                       .CubicTo(20, 8, 11, 9, 13, 15)
                       .CubicTo(14, 18, 24, 18, 24, 18)
                       .CubicTo(24, 18, 34, 18, 35, 15)
                       .CubicTo(37, 9, 28, 8, 24, 18)
                       .Close());
        break;
    case Icon::Sun: {
        pen.Fill(pen.P().AddCircle(24, 24, 8));
        Path rays = pen.P();
        // One ray per row, as its two end points. The diagonal rays reach 13.5 units out on both
        // axes, about 19.1 along the diagonal, to match the 19 of the straight ones.
        const float r[8][4] = {{24, 5, 24, 10},        {24, 38, 24, 43},       {5, 24, 10, 24},
                               {38, 24, 43, 24},       {10.5f, 10.5f, 14, 14}, {34, 34, 37.5f, 37.5f},
                               {10.5f, 37.5f, 14, 34}, {34, 14, 37.5f, 10.5f}};
        for (const auto& ray : r)
            rays.MoveTo(ray[0], ray[1]).LineTo(ray[2], ray[3]).Break();
        pen.Stroke(rays);
        break;
    }
    case Icon::Moon:
        // A crescent: a disc with a smaller disc taken out of its upper right.
        pen.FillWithHole(pen.P().AddCircle(23, 25, 16), pen.P().AddCircle(32, 16, 13));
        break;
    case Icon::Video: {
        pen.Stroke(pen.P().AddRoundRect(5, 12, 28, 24, 4));
        const Path lens = pen.P().AddPolygon({{33, 21}, {43, 15}, {43, 33}, {33, 27}});
        pen.Fill(lens, 0.25f);
        pen.Stroke(lens);
        break;
    }
    case Icon::Play: {
        const Path triangle = pen.P().AddPolygon({{16, 10}, {38, 24}, {16, 38}});
        pen.Fill(triangle);
        // The outline adds half its width, 2 units, around the solid triangle.
        pen.Stroke(triangle);
        break;
    }
    case Icon::Route: {
        pen.Fill(pen.P().AddCircle(11, 37, 4.5f));
        // Dots along the way from the start to the flag.
        Path dots = pen.P();
        // Dots at t 0.2 to 0.8 on a cubic with control points (11, 37), (11, 24), (37, 30) and
        // (37, 17). The ends are left out: the start has its own larger disc, and the last dot, at
        // about (34.3, 22.8), stays just below the flagpole's foot.
        for (int i = 1; i <= 4; ++i) {
            const float t = float(i) / 5, u = 1 - t;
            const float x = u * u * u * 11 + 3 * u * u * t * 11 + 3 * u * t * t * 37 + t * t * t * 37;
            const float y = u * u * u * 37 + 3 * u * u * t * 24 + 3 * u * t * t * 30 + t * t * t * 17;
            dots.AddCircle(x, y, 2);
        }
        pen.Fill(dots);
        pen.Stroke(pen.P().MoveTo(33, 4).LineTo(33, 18).Break());
        const Path flag = pen.P().AddPolygon({{33, 5}, {43, 5}, {40, 9}, {43, 13}, {33, 13}});
        pen.Fill(flag);
        pen.Stroke(flag);
        break;
    }
    case Icon::Downhill:
        // The head is a single line whose corner sits on the shaft's end at (36, 38). Uphill is
        // this arrow mirrored about y 25, so change the two together.
        pen.Stroke(pen.P()
                       .MoveTo(10, 12)
                       .LineTo(36, 38)
                       .Break()
                       .MoveTo(36, 20)
                       .LineTo(36, 38)
                       .LineTo(18, 38)
                       .Break(),
                   5);
        break;
    case Icon::Uphill:
        pen.Stroke(pen.P()
                       .MoveTo(10, 38)
                       .LineTo(36, 12)
                       .Break()
                       .MoveTo(18, 12)
                       .LineTo(36, 12)
                       .LineTo(36, 30)
                       .Break(),
                   5);
        break;
    case Icon::Info:
        pen.Stroke(pen.P().AddCircle(24, 24, 18));
        pen.Stroke(pen.P().MoveTo(24, 22).LineTo(24, 33).Break());
        pen.Fill(pen.P().AddCircle(24, 15, 2.5f));
        break;
    case Icon::Alert:
        pen.Stroke(pen.P().AddCircle(24, 24, 18));
        // The ring is the same as Info's; what tells the two apart is the dot, here below the stem
        // and there above it.
        pen.Stroke(pen.P().MoveTo(24, 14).LineTo(24, 26).Break());
        pen.Fill(pen.P().AddCircle(24, 33, 2.5f));
        break;
    case Icon::Pause:
        pen.Fill(pen.P().AddRoundRect(13, 10, 8, 28, 2));
        pen.Fill(pen.P().AddRoundRect(27, 10, 8, 28, 2));
        break;
    case Icon::Car: {
        // Body, windscreen and rear window, and the four wheels at its sides.
        pen.Fill(pen.P().AddRoundRect(15, 5, 18, 38, 6), 0.35f);
        pen.Stroke(pen.P().AddRoundRect(15, 5, 18, 38, 6), 3);
        // The windows are solid white and stand out only because the body beneath them is filled
        // at 0.35 opacity.
        pen.Fill(pen.P().AddPolygon({{18, 17}, {30, 17}, {28, 22}, {20, 22}}));
        pen.Fill(pen.P().AddPolygon({{20, 32}, {28, 32}, {30, 36}, {18, 36}}));
        Path wheels = pen.P();
        // The wheels touch the body's sides at x 15 and 33 from outside, so they do not cover its
        // faint fill.
        wheels.AddRect(11, 10, 4, 8).AddRect(33, 10, 4, 8).AddRect(11, 30, 4, 8).AddRect(33, 30, 4, 8);
        pen.Fill(wheels);
        break;
    }
    }
}

} // namespace

platform::Bitmap IconArt::Paint(Icon icon, int texels) {
    Painter painter(texels, texels);
    // A float division, so sizes that are not multiples of 48 work too: 36 texels give 0.75, and a
    // default stroke is then 3 texels wide.
    Pen pen(painter, float(texels) / 48);
    Draw(icon, pen);
    return painter.ToBitmap();
}

// Returns string literals, which stay valid for the whole run and must not be freed.
const char* IconArt::Name(Icon icon) {
    switch (icon) {
    case Icon::Back:
        return "back";
    case Icon::Forward:
        return "forward";
    case Icon::Check:
        return "check";
    case Icon::Close:
        return "close";
    case Icon::Lock:
        return "lock";
    case Icon::Gear:
        return "gear";
    case Icon::User:
        return "user";
    case Icon::Trophy:
        return "trophy";
    case Icon::Flag:
        return "flag";
    case Icon::Wheel:
        return "wheel";
    case Icon::Gift:
        return "gift";
    case Icon::Sun:
        return "sun";
    case Icon::Moon:
        return "moon";
    case Icon::Video:
        return "video";
    case Icon::Play:
        return "play";
    case Icon::Route:
        return "route";
    case Icon::Downhill:
        return "downhill";
    case Icon::Uphill:
        return "uphill";
    case Icon::Info:
        return "info";
    case Icon::Alert:
        return "alert";
    case Icon::Pause:
        return "pause";
    case Icon::Car:
        return "car";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "icon";
}
