// FrameArt: chamfered faces, lips, hairlines, shadows, rings and glows as 9-slice pictures.
#include "game/ui/look/FrameArt.h"

#include "game/ui/look/Palette.h"
#include "game/ui/look/Path.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::Rgba8;

/// How much a 45-degree cut grows when the shape grows by one texel on every edge.
constexpr float cutGrowth = 2.0f - 1.41421356f;

// Draws interface shapes into bitmaps. Paint stacks its layers from back to front: shadow, glow,
// face with light strip and lip, hairline, inner frame and ring. They share one chamfered face
// placed inside the margin, used as a mask to clip strips and, through Band, as an outline grown
// or shrunk to make rims. LipCover repeats Paint's geometry so that the two pictures line up;
// Pill, Shade and Disc are separate shapes.
Path Chamfer(float x, float y, float size, float cut, float grow) {
    Path p;
    p.AddChamfer(x - grow, y - grow, size + 2 * grow, size + 2 * grow, cut + grow * cutGrowth);
    return p;
}

/// The band between the shape grown by `outer` and by `inner` (negative = inside the edge).
Path Band(float x, float y, float size, float cut, float inner, float outer) {
    Path p;
    const float gi = inner, go = outer;
    // Both outlines go into one path, so an even-odd fill paints only the strip between them. With
    // inner -2 and outer 0, a box from 5 to 37 gets an inner outline from 7 to 35, its cut about
    // 1.17 smaller, which keeps the strip two texels wide along the 45-degree sides too.
    p.AddChamfer(x - go, y - go, size + 2 * go, size + 2 * go, cut + go * cutGrowth);
    p.AddChamfer(x - gi, y - gi, size + 2 * gi, size + 2 * gi, cut + gi * cutGrowth);
    return p;
}

} // namespace

int FrameStyle::Border() const {
    // Rounded up to whole texels: a margin of 4.5 and a corner of 12 give 17, and Size() is then
    // 42.
    return int(std::ceil(margin + Corner()));
}

int FrameStyle::Size() const {
    // Two corner zones and a few texels of plain middle that the 9-slice stretches.
    return 2 * Border() + 8;
}

platform::Bitmap FrameArt::Paint(const FrameStyle& frame) {
    const int size = frame.Size();
    Painter painter(size, size);
    const float m = std::ceil(frame.margin), box = float(size) - 2 * m, cut = frame.chamfer;
    const Path face = Chamfer(m, m, box, cut, 0);
    const Mask faceMask = Mask::Fill(face, size, size);

    if (frame.shadowAlpha > 0) {
        Mask shadow = faceMask.Offset(0, int(std::lrint(frame.shadowOffset)));
        shadow.Blur(frame.shadowBlur / 2);
        painter.Apply(shadow, Brush::Solid(Rgba8::Hex(0x000000)), frame.shadowAlpha);
    }
    if (frame.ring) {
        // The glow: the face blurred outwards, 55 % at the edge fading out over 16 texels.
        Mask glow = faceMask;
        // Blurring leaves a straight edge at about half coverage, and 1.1 times that is the 55 %.
        // Subtracting the face keeps the glow outside it.
        glow.Blur(5.5f).Scale(1.1f).Subtract(faceMask);
        painter.Apply(glow, Brush::Solid(Palette::focus), 1);
    }
    if (!frame.fill.empty()) {
        Brush gradient = Brush::Vertical(m, m + box, {});
        gradient.stops = frame.fill;
        painter.Apply(faceMask, gradient);
        if (frame.topLight > 0) {
            Path band;
            band.AddRect(m, m, box, 3);
            painter.Apply(Mask::Fill(band, size, size).Intersect(faceMask),
                          Brush::Solid(Rgba8::Hex(0xFFFFFF)), frame.topLight);
        }
        if (frame.lip > 0) {
            Path lip;
            lip.AddRect(m, m + box - frame.lip, box, frame.lip);
            painter.Apply(Mask::Fill(lip, size, size).Intersect(faceMask), Brush::Solid(frame.lipColor));
        }
    }
    if (frame.hairline > 0)
        painter.Fill(Band(m, m, box, cut, -2, 0), Rgba8::Hex(0xFFFFFF), frame.hairline, FillRule::EvenOdd);
    if (frame.innerFrame > 0)
        painter.Fill(Band(m, m, box, cut, -frame.innerFrame, 0), frame.innerColor, 1, FillRule::EvenOdd);
    // Leaves a gap of 6 texels around the face and reaches 10 out, so the rounded margin has to
    // hold at least 10 texels.
    if (frame.ring) painter.Fill(Band(m, m, box, cut, 6, 10), Palette::focus, 1, FillRule::EvenOdd);
    return painter.ToBitmap();
}

platform::Bitmap FrameArt::LipCover(const FrameStyle& frame) {
    const int size = frame.Size();
    Painter painter(size, size);
    if (frame.lip <= 0 || frame.fill.empty()) return painter.ToBitmap();
    const float m = std::ceil(frame.margin), box = float(size) - 2 * m;
    const Mask faceMask = Mask::Fill(Chamfer(m, m, box, frame.chamfer, 0), size, size);
    // The gradient spans the whole face, as in Paint, so the strip gets the fill colours that
    // belong to those rows.
    Brush gradient = Brush::Vertical(m, m + box, {});
    gradient.stops = frame.fill;
    Path rows;
    rows.AddRect(m, m + box - frame.lip, box, frame.lip);
    painter.Apply(Mask::Fill(rows, size, size).Intersect(faceMask), gradient);
    return painter.ToBitmap();
}

platform::Bitmap FrameArt::Pill(int radius, Rgba8 fill, float hairline) {
    // One clear texel surrounds the shape, and 8 texels of straight middle lie between the round
    // ends: radius 8 gives 26 by 18.
    const int w = 2 * radius + 10, h = 2 * radius + 2;
    Painter painter(w, h);
    Path outer;
    outer.AddRoundRect(1, 1, float(w - 2), float(2 * radius), float(radius));
    painter.Fill(outer, fill);
    if (hairline > 0) {
        Path band = outer;
        band.AddRoundRect(3, 3, float(w - 6), float(2 * radius - 4), float(radius - 2));
        painter.Fill(band, Rgba8::Hex(0xFFFFFF), hairline, FillRule::EvenOdd);
    }
    return painter.ToBitmap();
}

platform::Bitmap FrameArt::Shade(int width, int height, float chamfer, float alpha) {
    Painter painter(width, height);
    Path box;
    box.AddChamfer(0, 0, float(width), float(height), chamfer);
    // The first stop below reuses this colour's RGB at alpha 0, so only opacity changes down the
    // ramp.
    const Rgba8 dark = Palette::background0;
    painter.Fill(box,
                 Brush::Vertical(0, float(height), {{0.38f, Rgba8{dark.r, dark.g, dark.b, 0}}, {1.0f, dark}}),
                 alpha);
    return painter.ToBitmap();
}

platform::Bitmap FrameArt::Disc(int diameter, Rgba8 color, bool check) {
    Painter painter(diameter + 2, diameter + 2);
    const float r = float(diameter) / 2, c = r + 1;
    Path disc;
    disc.AddCircle(c, c, r);
    painter.Fill(disc, color);
    if (check) {
        // The check of the icon grid (48 units) drawn at 60 % of the disc.
        const float s = float(diameter) * 0.6f / 48, o = c - 24 * s;
        // Grid centre 24 lands on the disc's centre: for diameter 40, s is 0.5, c is 21 and o is
        // 9, and 9 + 24 * 0.5 is 21.
        Path mark;
        mark.SetTransform(s, o, o).MoveTo(10, 25).LineTo(20, 35).LineTo(38, 14).Break();
        painter.Stroke(mark, 6 * s, Rgba8::Hex(0xFFFFFF));
    }
    return painter.ToBitmap();
}
