// Painter: gradient lookup, source-over compositing and conversion to bytes.
#include "game/ui/look/Painter.h"

#include "game/ui/look/Path.h"

#include <algorithm>
#include <cmath>

// Blends brush colours through coverage masks into a premultiplied float picture and finally turns
// that into straight-alpha bytes. Fill and Stroke rasterise a path and pass the mask to Apply,
// which asks the brush for its colour at texel centres; Draw blends a whole picture instead. They
// all change the same buffer in place, so the order of calls is the stacking order, and Clip cuts
// only what was painted before it. ToBitmap leaves the buffer as it is, so painting can go on
// afterwards.
void Brush::At(float x, float y, float out[4]) const {
    const auto put = [out](platform::Rgba8 c) {
        out[0] = float(c.r) / 255, out[1] = float(c.g) / 255, out[2] = float(c.b) / 255,
        out[3] = float(c.a) / 255;
    };
    // A brush without stops is fully transparent; this also guards the front() and back() calls
    // below.
    if (stops.empty()) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    if (kind == Kind::Solid || stops.size() == 1) {
        put(stops.front().second);
        return;
    }
    float t = 0;
    if (kind == Kind::Linear) {
        const float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
        // Projects the point onto the gradient line: from (0, 0) to (10, 0), x = 2.5 gives 25 /
        // 100 = 0.25. A line of no length gives 0 instead of dividing by zero.
        t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0;
    } else {
        t = x1 > 0 ? std::hypot(x - x0, y - y0) / x1 : 0;
    }
    if (t <= stops.front().first) return put(stops.front().second);
    if (t >= stops.back().first) return put(stops.back().second);
    // Finds the first stop at or after t, so the stops have to be in ascending order. Two stops at
    // the same offset make a hard edge.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t > stops[i].first) continue;
        const Stop& a = stops[i - 1];
        const Stop& b = stops[i];
        // The share of the way from one stop to the next: between 0.45 and 1.0, t = 0.725 gives
        // 0.5.
        const float span = b.first - a.first, k = span > 0 ? (t - a.first) / span : 1;
        const platform::Rgba8 ca = a.second, cb = b.second;
        out[0] = (float(ca.r) + (float(cb.r) - float(ca.r)) * k) / 255;
        out[1] = (float(ca.g) + (float(cb.g) - float(ca.g)) * k) / 255;
        out[2] = (float(ca.b) + (float(cb.b) - float(ca.b)) * k) / 255;
        out[3] = (float(ca.a) + (float(cb.a) - float(ca.a)) * k) / 255;
        return;
    }
    put(stops.back().second);
}

Painter::Painter(int width, int height) : w(width), h(height), rgba(std::size_t(width * height * 4), 0.0f) {}

// Visits only the mask's box and indexes the picture without clamping, so the mask must not reach
// beyond this picture.
void Painter::Apply(const Mask& mask, const Brush& brush, float opacity) {
    float c[4];
    const bool solid = brush.kind == Brush::Kind::Solid || brush.stops.size() == 1;
    // A vertical gradient has one colour per row.
    const bool perRow = solid || (brush.kind == Brush::Kind::Linear && brush.x0 == brush.x1);
    // The colour is looked up as rarely as the brush allows: once here, once per row, or once per
    // texel.
    if (solid) brush.At(0, 0, c);
    for (int y = mask.boxY0(); y < mask.boxY1(); ++y) {
        const float* cover = mask.Row(y);
        if (perRow && !solid) brush.At(0, float(y) + 0.5f, c);
        float* d = &rgba[std::size_t((y * w + mask.boxX0()) * 4)];
        for (int x = mask.boxX0(); x < mask.boxX1(); ++x, ++cover, d += 4) {
            const float k = *cover * opacity;
            if (k <= 0) continue;
            if (!perRow) brush.At(float(x) + 0.5f, float(y) + 0.5f, c);
            const float a = c[3] * k;
            // The brush colour is straight, so it is multiplied by its alpha here. Opaque red at
            // coverage 0.5 on an empty texel stores (0.5, 0, 0, 0.5), which ToBitmap turns back
            // into full red with alpha 128.
            d[0] = c[0] * a + d[0] * (1 - a);
            d[1] = c[1] * a + d[1] * (1 - a);
            d[2] = c[2] * a + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

void Painter::Fill(const Path& path, const Brush& paint, float opacity, FillRule rule) {
    Apply(Mask::Fill(path, w, h, rule), paint, opacity);
}

void Painter::Stroke(const Path& path, float penWidth, platform::Rgba8 color, float opacity) {
    // The pieces of the stroke overlap, but they become one mask first, so a translucent colour is
    // not applied twice at the joins.
    Apply(Mask::Fill(path.Stroked(penWidth), w, h), Brush::Solid(color), opacity);
}

// Walks the whole picture, not just the mask's box, because texels outside the box have coverage 0
// and must be cleared. Scaling all four channels keeps the colour premultiplied.
void Painter::Clip(const Mask& mask) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float k = mask.At(x, y);
            float* d = &rgba[std::size_t((y * w + x) * 4)];
            d[0] *= k, d[1] *= k, d[2] *= k, d[3] *= k;
        }
}

void Painter::Draw(const Painter& picture, int dx, int dy, float opacity) {
    // The loops cover only the overlap of the two pictures, so an offset may be negative or push
    // part of the source outside.
    for (int y = std::max(0, dy); y < std::min(h, dy + picture.h); ++y)
        for (int x = std::max(0, dx); x < std::min(w, dx + picture.w); ++x) {
            const float* s = &picture.rgba[std::size_t(((y - dy) * picture.w + (x - dx)) * 4)];
            float* d = &rgba[std::size_t((y * w + x) * 4)];
            const float a = s[3] * opacity;
            // The source is premultiplied already, so its colour is scaled by the opacity alone
            // and not by its alpha again.
            d[0] = s[0] * opacity + d[0] * (1 - a);
            d[1] = s[1] * opacity + d[1] * (1 - a);
            d[2] = s[2] * opacity + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

platform::Bitmap Painter::ToBitmap() const {
    platform::Bitmap out(w, h);
    std::uint8_t* px = out.data();
    // Adding 0.5 before the cut rounds to nearest; the clamp catches values that rounding pushed
    // just past 1 in the division below.
    const auto byte = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::vector<std::uint8_t> covered(std::size_t(w * h), 0);
    for (std::size_t i = 0; i < std::size_t(w * h); ++i) {
        const float* p = &rgba[i * 4];
        const float a = p[3];
        // Also avoids dividing by an alpha of almost zero.
        if (a <= 1e-6f) continue; // stays (0, 0, 0, 0)
        px[i * 4 + 0] = byte(p[0] / a), px[i * 4 + 1] = byte(p[1] / a), px[i * 4 + 2] = byte(p[2] / a);
        px[i * 4 + 3] = byte(a);
        covered[i] = 1;
    }
    // Transparent texels take the colour of their covered neighbours (two rings deep), so that filtering
    // at a shape's edge blends towards the shape's own colour instead of black.
    for (int pass = 0; pass < 2; ++pass) {
        // Results go into a copy, so a texel filled in this pass does not feed its neighbours
        // until the next one. Otherwise colour would spread in scan order, further than one ring
        // per pass.
        std::vector<std::uint8_t> next = covered;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y * w + x);
                if (covered[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int j = std::max(0, y - 1); j <= std::min(h - 1, y + 1); ++j)
                    for (int k = std::max(0, x - 1); k <= std::min(w - 1, x + 1); ++k) {
                        const std::size_t q = std::size_t(j * w + k);
                        if (!covered[q]) continue;
                        r += px[q * 4], g += px[q * 4 + 1], b += px[q * 4 + 2], ++n;
                    }
                if (!n) continue;
                // The plain average of the covered neighbours among the eight around it. Alpha
                // stays 0, so the texel itself remains invisible.
                px[i * 4] = std::uint8_t(r / n), px[i * 4 + 1] = std::uint8_t(g / n),
                       px[i * 4 + 2] = std::uint8_t(b / n);
                next[i] = 1;
            }
        covered = std::move(next);
    }
    return out;
}
