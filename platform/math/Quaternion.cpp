// Quaternion: construction from angles and directions, Euler extraction, interpolation.
#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

#include <algorithm>

namespace platform {
namespace {

// The rotation whose matrix has columns r, u, f (an orthonormal, left-handed basis).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Matrix elements m[row][col]: column 0 = r, column 1 = u, column 2 = f.
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    // For a rotation the trace equals 4w² - 1. The branches choose a component that is not small
    // and divide by four times it, because dividing by one near zero would magnify rounding
    // errors.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        // Here s is 4w. A 90 degree turn about Y has trace 1, so s is about 2.828, w = 0.25 * s =
        // 0.7071 and y = (1 - -1) / s = 0.7071.
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Half turns end up in these branches. About X the diagonal is 1, -1, -1, so s = 4, x = 1
        // and w = 0, where the first branch would have had to divide by zero.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// An angle in degrees wrapped into [0, 360), with -0 written as 0.
float Wrap360(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    // std::fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    if (degrees < 0) degrees += 360.0f;
    // A tiny negative angle such as -1e-6 plus 360 rounds to exactly 360 in a float; this brings
    // it back to 0 and keeps the upper bound exclusive.
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees + 0.0f;
}

} // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    // Vector3::normalized returns exactly zero for an axis too short to normalise, so this test
    // catches those as well as a true zero.
    if (n.sqrMagnitude() == 0) return identity;
    // Rotating a vector uses the quaternion twice, so it stores half the angle: 90 degrees about Y
    // becomes (0, 0.7071, 0, 0.7071).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // z first, then x, then y, all about the world axes: q = qy * qx * qz.
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

// The arcsine limits x to -90 to 90 before wrapping, so other inputs come back as an equivalent
// triple: Euler(100, 0, 0) is read as about (80, 180, 180). Compare rotations, not angles, after a
// round trip.
Vector3 Quaternion::eulerAngles() const {
    // With R = Ry * Rx * Rz: R12 = -sin x, R02 = sin y cos x, R22 = cos y cos x, R10 = cos x sin z,
    // R11 = cos x cos z. Near x = +-90 degrees z is folded into y (z = 0).
    Quaternion q = normalized();
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can push the sine slightly past 1, for which std::asin would return NaN.
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // The limit is reached about a quarter of a degree from straight up or down. Beyond it cos x,
    // a factor in all four values below, is so small that their ratios would be mostly rounding
    // noise.
    if (std::fabs(sx) < 0.99999f) {
        float r02 = 2 * (q.x * q.z + q.w * q.y);
        float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float r10 = 2 * (q.x * q.y + q.w * q.z);
        float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        float r20 = 2 * (q.x * q.z - q.w * q.y);
        // With z taken as 0, R00 is cos y and R20 is -sin y, neither of which depends on the
        // vanishing cos x.
        ay = std::atan2(-r20, r00);
        az = 0;
    }
    return {Wrap360(ax * Mathf::Rad2Deg), Wrap360(ay * Mathf::Rad2Deg), Wrap360(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity;
    // Up cross forward gives right in this frame; the reverse order would mirror the basis. The
    // vector upwards is not normalised, so a very short one also falls into the parallel case
    // below.
    Vector3 r = Vector3::Cross(upwards, f);
    // Looking along the up direction: the shortest turn from +Z gives a stable, sensible up.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r = r.normalized();
    // Already unit length, because f and r are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity;
    float d = Vector3::Dot(a, b);
    // Directions less than roughly 0.08 degrees apart count as equal, so such small turns are
    // dropped.
    if (d >= 1.0f - 1e-6f) return identity;
    if (d <= -1.0f + 1e-6f) {
        // For opposite directions the cross product and 1 + d both vanish, so an axis has to be
        // chosen. Switching to up when a lies near X keeps this cross product well away from zero.
        // The w of 0 below makes it a half turn.
        Vector3 axis = Vector3::Cross(a, std::fabs(a.x) < 0.9f ? Vector3::right : Vector3::up).normalized();
        return {axis.x, axis.y, axis.z, 0};
    }
    Vector3 c = Vector3::Cross(a, b);
    // The parts are sin and 1 + cos of the full angle, which normalising turns into sin and cos of
    // half of it, with no trigonometric call. From +X to +Y, (0, 0, 1, 1) becomes (0, 0, 0.7071,
    // 0.7071).
    return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    // A quaternion without usable length becomes identity, so callers here always continue with a
    // valid rotation.
    if (m < 1e-12f) return identity;
    return {x / m, y / m, z / m, w / m};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized();
    // Both signs describe the same rotation; choosing w >= 0 keeps the reported angle within 0 to
    // 180.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    degrees = 2 * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
    // With almost no rotation the axis is undefined and s is close to zero, so a fixed unit axis
    // is returned.
    axis = s < 1e-6f ? Vector3::right : Vector3(q.x / s, q.y / s, q.z / s);
}

// The dot product of unit quaternions is the cosine of half the angle between them, so rotations
// up to about 0.16 degrees apart compare equal. Both sides must be unit length, as nothing is
// normalised here.
bool Quaternion::operator==(const Quaternion& o) const {
    return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    // Near 1 the arccosine is dominated by rounding, so tiny differences are reported as exactly
    // 0, which RotateTowards tests for.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion qa = a.normalized(), qb = b.normalized();
    float d = Dot(qa, qb);
    // A negative dot product means b's other sign lies nearer; without the flip the blend would
    // take the long way round.
    if (d < 0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    float wa, wb;
    // Below about 1.8 degrees sin(theta) is too small a divisor, and linear weights are
    // practically the same; the final normalisation restores unit length.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(d);
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                      qa.w * wa + qb.w * wb}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends the components in a straight line, so the turning speed varies slightly over t, unlike in
// Slerp. Giving b the sign that matches a keeps to the short arc.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                      a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Returns the target itself, so repeated steps end exactly on it, and avoids dividing by zero
    // below.
    if (angle == 0) return to;
    // The step becomes a fraction of the whole turn: 30 of 90 degrees is t = 1/3. The cap at 1
    // prevents overshoot, while a negative step gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

} // namespace platform
