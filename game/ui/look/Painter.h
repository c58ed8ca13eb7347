// Painter: paints masks of shapes with solid colours and gradients onto a picture in main memory, the way
// the look's sprites are made at start-up (no image files; the same pixels on every run).
#pragma once

#include "game/ui/look/Mask.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Rgba8.h"

#include <initializer_list>
#include <utility>
#include <vector>

class Path;

/// Brush: what a shape is filled with: one colour, or stops along a line or out from a centre. Stops are
/// interpolated with straight alpha; before the first stop and after the last one the end colours hold.
struct Brush {
    enum class Kind { Solid, Linear, Radial };
    using Stop = std::pair<float, platform::Rgba8>; ///< offset 0..1, colour

    Kind kind = Kind::Solid;
    std::vector<Stop> stops;
    float x0 = 0, y0 = 0, x1 = 0,
          y1 = 0; ///< Linear: from (x0, y0) to (x1, y1); Radial: centre and radius in x1

    static Brush Solid(platform::Rgba8 color) { return {Kind::Solid, {{0.0f, color}}}; }
    static Brush Linear(float fromX, float fromY, float toX, float toY, std::initializer_list<Stop> stops) {
        return {Kind::Linear, stops, fromX, fromY, toX, toY};
    }
    /// Top to bottom over [top, bottom].
    static Brush Vertical(float top, float bottom, std::initializer_list<Stop> stops) {
        return Linear(0, top, 0, bottom, stops);
    }
    static Brush Radial(float cx, float cy, float radius, std::initializer_list<Stop> stops) {
        return {Kind::Radial, stops, cx, cy, radius, 0};
    }

    /// The colour at a texel centre, as 0..1 floats (straight alpha).
    void At(float x, float y, float out[4]) const;
};

class Painter {
public:
    /// A transparent picture.
    Painter(int width, int height);

    int width() const { return w; }
    int height() const { return h; }

    /// Source-over compositing of `paint` through the mask, times `opacity`.
    void Apply(const Mask& mask, const Brush& paint, float opacity = 1);
    void Fill(const Path& path, const Brush& paint, float opacity = 1, FillRule rule = FillRule::NonZero);
    void Fill(const Path& path, platform::Rgba8 color, float opacity = 1, FillRule rule = FillRule::NonZero) {
        Fill(path, Brush::Solid(color), opacity, rule);
    }
    /// The path traced with a round pen of `penWidth` texels.
    void Stroke(const Path& path, float penWidth, platform::Rgba8 color, float opacity = 1);
    /// Keeps only what the mask covers (every channel times its coverage): clipping to a silhouette.
    void Clip(const Mask& mask);
    /// Paints another painter's picture over this one at whole-texel offset (dx, dy), times `opacity`.
    void Draw(const Painter& picture, int dx, int dy, float opacity = 1);

    /// The picture as bytes (straight alpha, rounded to nearest).
    platform::Bitmap ToBitmap() const;

private:
    int w, h;
    std::vector<float> rgba; ///< premultiplied, row by row
};
