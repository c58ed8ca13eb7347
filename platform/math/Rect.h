// Rect: an axis-aligned 2D rectangle (x, y is its minimum corner; width and height may be negative only
// transiently). Used for UI layout in pixels (y up from the bottom of the screen) and texture regions.
#pragma once

#include "platform/math/Vector2.h"

namespace platform {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return width < 0 ? x + width : x; }
    constexpr float yMin() const { return height < 0 ? y + height : y; }
    constexpr float xMax() const { return width < 0 ? x : x + width; }
    constexpr float yMax() const { return height < 0 ? y : y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    /// True when p lies inside; the minimum edges are inside, the maximum edges are not.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    /// True when the two rectangles share some area (touching edges do not overlap).
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    /// Where p lies in the rectangle: (0, 0) at the minimum corner, (1, 1) at the maximum (not clamped).
    constexpr Vector2 NormalizedPoint(Vector2 p) const {
        return {width != 0 ? (p.x - x) / width : 0, height != 0 ? (p.y - y) / height : 0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace platform
