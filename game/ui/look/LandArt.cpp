// LandArt: the land pictures on a 512 x 256 design grid, placed over the picture like a photo (cropped).
#include "game/ui/look/LandArt.h"

#include "game/ui/look/Painter.h"
#include "game/ui/look/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using platform::Rgba8;

// Paints a landscape in one of three styles, or a padlocked placeholder, straight into a bitmap.
// Paint scales the design grid until it covers the picture, then lays the scene down from back to
// front: sky, moon or sun, two ridges, haze, ground, trees and road. Shapes go through Grid, which
// maps design units to texels, and their colours come from one table per style. Scattered details
// take their places from Hash instead of a random generator, so the same arguments give the same
// picture each time. Locked shares none of this and works directly in texels.
constexpr float gridW = 512, gridH = 256;

/// A repeatable pseudo-random value in [0, 1) for (seed, i).
float Hash(std::uint32_t seed, std::uint32_t i) {
    // Unsigned arithmetic wraps around by definition, so the large multipliers may overflow and
    // still give repeatable values.
    std::uint32_t x = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    // Only the top 24 bits are kept. A float holds these exactly, so the largest result is (2^24 -
    // 1) / 2^24 and never rounds up to 1.
    return float(x >> 8) / float(1u << 24);
}

// ColorsOf fills this by position, so a field added or moved here must be added or moved in all
// three of its lists.
struct Colors {
    Rgba8 skyTop, skyLow, glow, farTop, farLow, midTop, midLow, haze, ground, groundDark, trees, road, lines;
};

// In each style `haze` repeats `skyLow`, so distant land fades into the colour of the low sky.
Colors ColorsOf(LandStyle style) {
    switch (style) {
    case LandStyle::Pines:
        return {Rgba8::Hex(0x3E8FD6), Rgba8::Hex(0xCDEBFF), Rgba8::Hex(0xFFFDE8), Rgba8::Hex(0xF4FAFF),
                Rgba8::Hex(0x8FB1D3), Rgba8::Hex(0x5D8DB9), Rgba8::Hex(0x3F6E96), Rgba8::Hex(0xCDEBFF),
                Rgba8::Hex(0x2F7350), Rgba8::Hex(0x1E5138), Rgba8::Hex(0x17402C), Rgba8::Hex(0x4B505C),
                Rgba8::Hex(0xF2F2F2)};
    case LandStyle::Canyon:
        return {Rgba8::Hex(0x5E9BD6), Rgba8::Hex(0xFFD9A3), Rgba8::Hex(0xFFF2C9), Rgba8::Hex(0xF0B286),
                Rgba8::Hex(0xD9855A), Rgba8::Hex(0xC8643A), Rgba8::Hex(0xA84E2C), Rgba8::Hex(0xFFD9A3),
                Rgba8::Hex(0x8E3F24), Rgba8::Hex(0x6A2C18), Rgba8::Hex(0x4A5A23), Rgba8::Hex(0x514A48),
                Rgba8::Hex(0xF5E9D8)};
    case LandStyle::Night:
        break;
    }
    // The night colours also serve a value outside the enum.
    return {Rgba8::Hex(0x060A24), Rgba8::Hex(0x2B2F72), Rgba8::Hex(0xF2F4FF), Rgba8::Hex(0x3A3F86),
            Rgba8::Hex(0x1F2559), Rgba8::Hex(0x1A1F4D), Rgba8::Hex(0x131840), Rgba8::Hex(0x2B2F72),
            Rgba8::Hex(0x0E1333), Rgba8::Hex(0x080B22), Rgba8::Hex(0x05081A), Rgba8::Hex(0x1C2030),
            Rgba8::Hex(0xFFD27A)};
}

// The same colour at alpha 0. As the last stop of a glow it lets only the alpha change along the
// gradient, not the hue.
Rgba8 Clear(Rgba8 c) {
    return {c.r, c.g, c.b, 0};
}

/// Draws on the design grid mapped onto the picture.
struct Grid {
    Painter& painter;
    // `s` is texels per grid unit; `dx` and `dy` are where the grid's origin lands in texels,
    // negative on an axis that is cropped.
    float s, dx, dy;
    Path P() const {
        Path p;
        p.SetTransform(s, dx, dy);
        return p;
    }
    // Brushes are given texel positions, while path points are mapped by the path's own transform.
    // Gradient ends must therefore pass through Y and X.
    float Y(float gridY) const { return gridY * s + dy; }
    float X(float gridX) const { return gridX * s + dx; }
};

/// A ridge across the grid from y `base`, lifted by a few waves and peaks, closed along the bottom.
Path Ridge(const Grid& c, std::uint32_t seed, float base, float height, float roughness, bool flatTops) {
    // The outline starts and ends 20 units outside the grid and 2 below it, so its side and bottom
    // edges stay out of the picture.
    Path p = c.P();
    p.MoveTo(-20, gridH + 2);
    float phase[4];
    for (int k = 0; k < 4; ++k)
        phase[k] = Hash(seed, std::uint32_t(k)) * 6.283f;
    for (float x = -20; x <= gridW + 20; x += 3) {
        // The three main weights add up to 1, so without roughness v stays within -1 and 1 and the
        // ridge between `base - height` and `base`. The far ridge (150, 70) thus spans y 80 to
        // 150, the range of its gradient.
        float v = 0.55f * std::sin(x * 0.011f + phase[0]) + 0.3f * std::sin(x * 0.027f + phase[1]) +
                  0.15f * std::sin(x * 0.061f + phase[2]) + roughness * std::sin(x * 0.23f + phase[3]);
        // Cutting the waves off at 0.15 makes level mesas: for base 150 and height 70 nothing
        // rises above y 150 - 70 * 0.575 = 109.75.
        if (flatTops) v = std::min(v, 0.15f);
        p.LineTo(x, base - height * (0.5f + 0.5f * v));
    }
    p.LineTo(gridW + 20, gridH + 2);
    return p.Close();
}

/// A pine: three stacked triangles on a short trunk line.
void AddPine(Path& p, float x, float ground, float h) {
    // Each tier starts 0.22 h below the one before and is taller and wider, so the tiers overlap.
    // The lowest ends 0.06 h below `ground`, which sinks the tree slightly into the land.
    const float w = h * 0.42f;
    for (int k = 0; k < 3; ++k) {
        const float top = ground - h + float(k) * h * 0.22f, bottom = top + h * (0.42f + 0.1f * float(k));
        const float half = w * (0.55f + 0.22f * float(k));
        p.AddPolygon({{x, top}, {x + half, bottom}, {x - half, bottom}});
    }
}

/// The road: a band from the bottom of the picture winding up to the horizon, narrowing with distance,
/// with its edge lines and centre dashes.
void PaintRoad(const Grid& c, const Colors& k, float horizon, bool lamps) {
    // `t` runs from 0, 12 units below the picture, to 1 on the horizon. The first two control
    // points share x 250, which makes the road start out vertical.
    const auto centre = [&](float t, float& x, float& y) {
        const float u = 1 - t;
        // A cubic from the bottom, rising straight, swinging right and back to the horizon.
        x = u * u * u * 250 + 3 * u * u * t * 250 + 3 * u * t * t * 450 + t * t * t * 330;
        y = u * u * u * (gridH + 12) + 3 * u * u * t * 196 + 3 * u * t * t * (horizon + 24) +
            t * t * t * horizon;
    };
    constexpr int steps = 48;
    float lx[steps + 1], ly[steps + 1], rx[steps + 1], ry[steps + 1], cx[steps + 1], cy[steps + 1];
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / steps;
        float x0, y0, x1, y1;
        // The direction comes from two points 0.01 either side of t, clamped at the ends of the
        // curve. The lower bound on the length keeps the division below from hitting zero.
        centre(std::max(0.0f, t - 0.01f), x0, y0);
        centre(std::min(1.0f, t + 0.01f), x1, y1);
        centre(t, cx[i], cy[i]);
        const float len = std::max(1e-3f, std::hypot(x1 - x0, y1 - y0));
        const float nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
        // The half width shrinks with the square of the distance: 25.5 at the bottom, 7.5 halfway
        // and 1.5 at the horizon, so the road never vanishes entirely.
        const float half = 24 * (1 - t) * (1 - t) + 1.5f;
        lx[i] = cx[i] + nx * half, ly[i] = cy[i] + ny * half;
        rx[i] = cx[i] - nx * half, ry[i] = cy[i] - ny * half;
    }
    // One side is followed up and the other back down, giving a single closed outline. The edge
    // lines are built separately as two open lines, so no line is drawn across the road's ends.
    Path band = c.P();
    band.MoveTo(lx[0], ly[0]);
    for (int i = 1; i <= steps; ++i)
        band.LineTo(lx[i], ly[i]);
    for (int i = steps; i >= 0; --i)
        band.LineTo(rx[i], ry[i]);
    band.Close();
    c.painter.Fill(band, k.road);
    Path edges = c.P();
    edges.MoveTo(lx[0], ly[0]);
    for (int i = 1; i <= steps; ++i)
        edges.LineTo(lx[i], ly[i]);
    edges.Break().MoveTo(rx[0], ry[0]);
    for (int i = 1; i <= steps; ++i)
        edges.LineTo(rx[i], ry[i]);
    edges.Break();
    c.painter.Stroke(edges, 1.6f * c.s, k.lines, 0.9f);
    Path dashes = c.P();
    // One step drawn, two left out. The last dash starts at step 33 of 48, before the road gets
    // too narrow for them.
    for (int i = 0; i + 1 <= steps * 3 / 4; i += 3)
        dashes.MoveTo(cx[i], cy[i]).LineTo(cx[i + 1], cy[i + 1]).Break();
    c.painter.Stroke(dashes, 1.4f * c.s, k.lines, 0.85f);
    if (lamps) {
        Path light = c.P();
        // Five lamps, at steps 2 to 26, whose radius falls from about 3.3 to 2 units with
        // distance.
        for (int i = 2; i < steps * 2 / 3; i += 6)
            light.AddCircle(lx[i] - 4 * (1 - float(i) / steps), ly[i], 2.6f * (1 - float(i) / steps) + 0.8f);
        Mask glow = Mask::Fill(light, c.painter.width(), c.painter.height());
        // The halo is a blurred copy painted first, so the sharp lamps stay crisp on top of it.
        Mask halo = glow;
        halo.Blur(4 * c.s);
        c.painter.Apply(halo, Brush::Solid(k.lines), 0.8f);
        c.painter.Apply(glow, Brush::Solid(Rgba8::Hex(0xFFF3D6)));
    }
}

} // namespace

platform::Bitmap LandArt::Paint(LandStyle style, int width, int height, float chamfer) {
    Painter painter(width, height);
    // The larger ratio fills the picture and crops the other axis evenly. For 300 x 300, s is 300
    // / 256, the grid becomes 600 texels wide and dx is -150.
    const float s = std::max(float(width) / gridW, float(height) / gridH);
    const Grid c{painter, s, (float(width) - gridW * s) / 2, (float(height) - gridH * s) / 2};
    const Colors k = ColorsOf(style);
    const bool night = style == LandStyle::Night;
    const std::uint32_t seed = std::uint32_t(style) * 131 + 7;
    const float horizon = 168;

    // The sky overshoots the grid by one unit so that no soft edge shows at the border.
    painter.Fill(c.P().AddRect(-1, -1, gridW + 2, gridH + 2),
                 Brush::Vertical(c.Y(0), c.Y(gridH * 0.62f), {{0.0f, k.skyTop}, {1.0f, k.skyLow}}));
    if (night) {
        // Each star uses three consecutive hash values, for x, y and radius. The moon is painted
        // afterwards and so covers the stars behind it.
        Path stars = c.P();
        for (std::uint32_t i = 0; i < 140; ++i)
            stars.AddCircle(Hash(seed, i * 3) * gridW, Hash(seed, i * 3 + 1) * 150,
                            0.5f + Hash(seed, i * 3 + 2));
        painter.Fill(stars, Rgba8::Hex(0xFFFFFF), 0.6f);
        const float mx = 104, my = 62;
        painter.Fill(
            c.P().AddCircle(mx, my, 110),
            Brush::Radial(c.X(mx), c.Y(my), 110 * s,
                          {{0.0f, Rgba8{k.glow.r, k.glow.g, k.glow.b, 110}}, {1.0f, Clear(k.glow)}}));
        painter.Fill(c.P().AddCircle(mx, my, 15), Rgba8::Hex(0xF4F2E6));
        Path craters = c.P();
        craters.AddCircle(mx - 5, my - 3, 3.5f)
            .AddCircle(mx + 5, my + 5, 2.5f)
            .AddCircle(mx + 3, my - 7, 1.8f);
        painter.Fill(craters, Rgba8::Hex(0xD9D6C8));
    } else {
        // The sun sits at 0.78 and 0.2 of the grid for Pines, and at 0.22 and 0.24 for Canyon. Its
        // glow stays almost opaque out to 0.12 of the radius, about 18 units, which forms the
        // disc.
        const float sx = style == LandStyle::Pines ? 399.36f : 112.64f,
                    sy = style == LandStyle::Pines ? 51.2f : 61.44f;
        painter.Fill(
            c.P().AddCircle(sx, sy, 153.6f),
            Brush::Radial(
                c.X(sx), c.Y(sy), 153.6f * s,
                {{0.0f, k.glow}, {0.12f, Rgba8{k.glow.r, k.glow.g, k.glow.b, 242}}, {1.0f, Clear(k.glow)}}));
        Path clouds = c.P();
        for (std::uint32_t i = 0; i < 5; ++i) {
            // Position and puff sizes read separate index ranges (50, 60, 70 to 89, 90 to 109), so
            // they do not follow one another.
            const float x = 40 + Hash(seed, 50 + i) * 420, y = 52 + Hash(seed, 60 + i) * 30;
            for (int j = 0; j < 4; ++j)
                clouds.AddEllipse(x + float(j) * 16 - 24, y + (j % 2 ? -2.0f : 1.5f),
                                  14 + Hash(seed, 70 + i * 4 + std::uint32_t(j)) * 8,
                                  6 + Hash(seed, 90 + i * 4 + std::uint32_t(j)) * 3);
        }
        painter.Fill(clouds, Rgba8::Hex(0xFFFFFF), 0.55f);
    }

    const bool canyon = style == LandStyle::Canyon;
    // Each ridge gets its own seed, otherwise all of them would rise and fall together.
    painter.Fill(Ridge(c, seed + 1, 150, 70, canyon ? 0.0f : 0.06f, canyon),
                 Brush::Vertical(c.Y(80), c.Y(150), {{0.0f, k.farTop}, {1.0f, k.farLow}}));
    painter.Fill(Ridge(c, seed + 2, 176, 42, canyon ? 0.0f : 0.04f, canyon),
                 Brush::Vertical(c.Y(130), c.Y(180), {{0.0f, k.midTop}, {1.0f, k.midLow}}));
    // Painted after the two ridges and before the ground, so it pales only what lies in the
    // distance.
    painter.Fill(c.P().AddRect(-1, 120, gridW + 2, 70),
                 Brush::Vertical(c.Y(120), c.Y(190),
                                 {{0.0f, Clear(k.haze)}, {1.0f, Rgba8{k.haze.r, k.haze.g, k.haze.b, 140}}}));
    painter.Fill(Ridge(c, seed + 3, 200, 22, 0.02f, false),
                 Brush::Vertical(c.Y(178), c.Y(gridH), {{0.0f, k.ground}, {1.0f, k.groundDark}}));

    // Trees (pines) or bushes (canyon) along the far edge of the ground and in front.
    Path trees = c.P();
    // The index ranges start 100 apart. With more than 100 trees, the x of one would reuse the
    // hash value behind another's `ground`.
    for (std::uint32_t i = 0; i < 70; ++i) {
        const float x = Hash(seed, 200 + i) * (gridW + 20) - 10;
        const float ground = 186 + Hash(seed, 300 + i) * 18;
        const float h = canyon ? 4 + Hash(seed, 400 + i) * 4 : 9 + Hash(seed, 400 + i) * 12;
        if (canyon)
            trees.AddEllipse(x, ground, h * 1.3f, h * 0.7f);
        else
            AddPine(trees, x, ground, h);
    }
    // Three large trees at the left and four at the right frame the view and leave the middle open
    // for the road. They are rooted near or below the bottom edge.
    for (std::uint32_t i = 0; i < 7; ++i) {
        const float x = i < 3 ? 8 + float(i) * 26 : 420 + float(i - 3) * 24;
        const float h = canyon ? 8 + Hash(seed, 500 + i) * 5 : 48 + Hash(seed, 500 + i) * 30;
        if (canyon)
            trees.AddEllipse(x, gridH - 4, h * 1.6f, h * 0.8f);
        else
            AddPine(trees, x, gridH + 4, h);
    }
    painter.Fill(trees, k.trees);

    // Comes after the trees, which are scattered over the full width, so the road covers those
    // standing on it.
    PaintRoad(c, k, horizon, night);

    // Cut last, so the corners are removed from all layers at once. The chamfer is in texels, not
    // grid units; zero or less keeps the full rectangle.
    if (chamfer > 0) {
        Path cut;
        cut.AddChamfer(0, 0, float(width), float(height), chamfer);
        painter.Clip(Mask::Fill(cut, width, height));
    }
    return painter.ToBitmap();
}

// Stripes and padlock keep their texel size whatever the picture's size; only the gradient and the
// padlock's position follow it.
platform::Bitmap LandArt::Locked(int width, int height, float chamfer) {
    Painter painter(width, height);
    const float w = float(width), h = float(height);
    Path all;
    all.AddRect(0, 0, w, h);
    painter.Fill(all, Brush::Radial(w / 2, h * 0.45f, std::max(w, h) * 0.7f,
                                    {{0.0f, Rgba8::Hex(0x2A3763)}, {1.0f, Rgba8::Hex(0x111831)}}));
    Path stripes;
    // Each stripe shifts left by h on its way down. The loop therefore runs on to w + h, or the
    // bottom-right corner would stay bare.
    for (float x = -h; x < w + h; x += 48)
        stripes.AddPolygon({{x, 0}, {x + 22, 0}, {x + 22 - h, h}, {x - h, h}});
    painter.Fill(stripes, Rgba8::Hex(0xFFFFFF), 0.035f);
    // The padlock in a dark disc, a little above the middle.
    const float k = 0.85f, cx = w / 2, cy = h * 0.4f;
    Path disc;
    disc.SetTransform(k, cx, cy).AddCircle(0, 4, 62);
    painter.Fill(disc, Rgba8::Hex(0x000000), 0.25f);
    const Rgba8 metal = Rgba8::Hex(0xC4CCE8);
    Path shackle;
    shackle.SetTransform(k, cx, cy)
        .MoveTo(-22, -6)
        .LineTo(-22, -20)
        .ArcTo(0, -20, 22, 180, 360)
        .LineTo(22, -6)
        .Break();
    // Stroked before the body, which then hides the ends of the legs: they stop at y -6 and the
    // body starts at -8.
    painter.Stroke(shackle, 10 * k, metal);
    Path body, hole;
    body.SetTransform(k, cx, cy).AddRoundRect(-34, -8, 68, 52, 9);
    hole.SetTransform(k, cx, cy).AddCircle(0, 12, 7).AddRoundRect(-3.5f, 14, 7, 16, 3.5f);
    painter.Fill(body, metal);
    painter.Fill(hole, Rgba8::Hex(0x1A2244));
    if (chamfer > 0) {
        Path cut;
        cut.AddChamfer(0, 0, w, h, chamfer);
        painter.Clip(Mask::Fill(cut, width, height));
    }
    return painter.ToBitmap();
}
