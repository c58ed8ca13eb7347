// Quaternion: a rotation in single precision. Left-handed frame (X right, Y up, Z forward), angles in
// degrees, a positive angle about Y turns +Z towards +X, about X turns +Z towards -Y (nose down), about Z
// turns +X towards +Y.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    /// The rotation of `z` degrees about Z, then `x` about X, then `y` about Y (all about world axes).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// A rotation of `degrees` about `axis` (need not be normalised; identity for a zero axis).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// The rotation that turns +Z onto `forward` and keeps +Y as close to `upwards` as possible.
    /// Identity for a zero forward; when forward is parallel to upwards, up is replaced by a perpendicular.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    /// The shortest rotation that turns direction `from` onto direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    /// Spherical interpolation along the shortest arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the shortest arc (faster than Slerp); t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Rotates `from` towards `to` by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    /// The angle in degrees, [0, 180], of the rotation that takes a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }

    /// The Euler angles (x, y, z) in degrees, each in [0, 360), such that Euler(result) == *this.
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    /// The angle (degrees) and unit axis of this rotation.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    /// Composition: (a * b) applies b first, then a.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    /// The point or direction v rotated: v + 2w (u x v) + 2 u x (u x v), u = (x, y, z). Inline: transforms
    /// and wheels rotate vectors many times a step.
    constexpr Vector3 operator*(const Vector3& v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    /// True when both describe (nearly) the same rotation (q and -q are the same rotation).
    bool operator==(const Quaternion& o) const;
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

} // namespace platform
