// Pixel statistics for render tests: how much of a region has a colour, and its mean colour. Tests check
// pictures by these, never against golden images.
#pragma once

#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cstdlib>

namespace zarn::test {

struct Region {
    int x, y, w, h; ///< pixels, top-left origin
};

struct MeanColor {
    double r = 0, g = 0, b = 0, a = 0;
};

inline bool Near(platform::Rgba8 p, platform::Rgba8 c, int tolerance) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
           std::abs(p.b - c.b) <= tolerance;
}

/// The fraction (0..1) of the region's pixels within `tolerance` of `color` in each of r, g, b.
inline double Coverage(const platform::Bitmap& image, Region r, platform::Rgba8 color, int tolerance = 8) {
    int hits = 0, total = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, image.height()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, image.width()); ++x, ++total)
            hits += Near(image.At(x, y), color, tolerance) ? 1 : 0;
    return total ? double(hits) / total : 0.0;
}

inline MeanColor Mean(const platform::Bitmap& image, Region r) {
    MeanColor m;
    int total = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, image.height()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, image.width()); ++x, ++total) {
            platform::Rgba8 p = image.At(x, y);
            m.r += p.r, m.g += p.g, m.b += p.b, m.a += p.a;
        }
    if (total) m.r /= total, m.g /= total, m.b /= total, m.a /= total;
    return m;
}

/// Pixels of the region that are neither within `tolerance` of `a` nor of `b`: the blended edge pixels.
inline int Intermediate(const platform::Bitmap& image, Region r, platform::Rgba8 a, platform::Rgba8 b,
                        int tolerance = 8) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, image.height()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, image.width()); ++x) {
            platform::Rgba8 p = image.At(x, y);
            n += !Near(p, a, tolerance) && !Near(p, b, tolerance) ? 1 : 0;
        }
    return n;
}

} // namespace zarn::test
