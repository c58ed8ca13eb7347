// Vector4: four floats (homogeneous points, shader parameters, packed rectangles).
#pragma once

#include "platform/math/Vector3.h"

#include <cmath>

namespace platform {

// All four components take part in length, equality and Dot, so w matters even when the value
// stands for a 3D point. Vector3 converts both ways implicitly: w is filled with 0 on the way in
// and lost on the way out.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    // A homogeneous point needs w = 1 passed explicitly; the default of 0 describes a direction,
    // which a translation leaves unmoved.
    constexpr Vector4(float x, float y, float z, float w = 0) : x(x), y(y), z(z), w(w) {}
    /// w = 0.
    constexpr Vector4(const Vector3& v, float w = 0) : x(v.x), y(v.y), z(v.z), w(w) {}
    /// Drops w.
    constexpr operator Vector3() const { return {x, y, z}; }

    static const Vector4 zero, one;

    // Counts w as well: (3, 0, 0, 4) has length 5, while its Vector3 part has length 3.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    Vector4 normalized() const;

    // Any index other than 0, 1 or 2 selects w, so callers keep to 0..3.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    Vector4& operator*=(float s) { return *this = *this * s; }
    /// Approximate equality: squared length of the difference below 1e-10.
    constexpr bool operator==(const Vector4& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
};

// The member operator needs the vector on the left; this one allows 2 * v.
constexpr Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}

// Defined after the struct because a constexpr object needs a complete type; inline lets each
// source file that includes the header share one definition.
inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};

} // namespace platform
