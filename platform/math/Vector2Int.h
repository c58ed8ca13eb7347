// Vector2Int: a 2D integer point or size (pixel sizes, grid cells).
#pragma once

#include "platform/math/Vector2.h"

#include <cmath>

namespace platform {

// Works in whole numbers, so sums and comparisons are exact, and it turns into a Vector2 by itself
// wherever one is expected. Nothing converts back implicitly: going from Vector2 loses the
// fraction, so the caller picks RoundToInt, FloorToInt or CeilToInt.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}

    static const Vector2Int zero, one, up, down, left, right;

    // Widens to float before squaring, so a size such as (50000, 0) gives 50000 although its
    // square does not fit a 32-bit int.
    float magnitude() const { return std::sqrt(float(x) * float(x) + float(y) * float(y)); }
    // Exact, but the squares and their sum must fit an int: with 32 bits, 46340 squared fits and
    // 46341 squared does not.
    constexpr int sqrMagnitude() const { return x * x + y * y; }

    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
    constexpr Vector2Int operator*(Vector2Int o) const { return {x * o.x, y * o.y}; }
    Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2Int&) const = default;
    // Floats hold whole numbers exactly up to 2^24, so 16777217 arrives as 16777216.
    constexpr operator Vector2() const { return {float(x), float(y)}; }

    /// Each component rounded to the nearest integer, halves to even.
    static Vector2Int RoundToInt(Vector2 v) { return {int(std::lrint(v.x)), int(std::lrint(v.y))}; }
    // Rounds towards negative infinity: -0.5 gives -1, where a plain cast would give 0. The result
    // must fit an int.
    static Vector2Int FloorToInt(Vector2 v) { return {int(std::floor(v.x)), int(std::floor(v.y))}; }
    static Vector2Int CeilToInt(Vector2 v) { return {int(std::ceil(v.x)), int(std::ceil(v.y))}; }
    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

} // namespace platform
