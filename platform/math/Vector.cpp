// Vector2, Vector3, Vector4: the operations that need square roots, angles or branches.
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <algorithm>

namespace platform {

// ---- Vector2 ----

Vector2 Vector2::normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less give exactly zero, not a unit vector, so callers must allow
    // for that result.
    return m > 1e-5f ? *this / m : zero;
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0;
    // Rounding can carry the cosine just outside [-1, 1], where std::acos returns NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product is positive for a counter-clockwise turn: (1, 0) to (0, 1) gives 90,
    // the reverse -90. Exactly opposite vectors count as 180.
    float sign = from.x * to.y - from.y * to.x >= 0 ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float sqr = d.sqrMagnitude();
    // Squared lengths are compared, so the sign of the step has to be tested separately: a
    // negative step moves away and must not snap to the target. The zero test also protects the
    // division below.
    if (sqr == 0 || (maxDistanceDelta >= 0 && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    // A zero vector leaves here, before the division. The limit should not be negative, since
    // squaring hides its sign. For example (6, 8) with limit 5 becomes (3, 4).
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

// ---- Vector3 ----

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Direction and length are blended separately: the direction turns at a steady rate while the
// length changes linearly, so lengths 2 and 4 give 3 at t = 0.5.
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    // A vector this short has no reliable direction to turn from, so the plain linear blend is
    // used.
    if (la < 1e-5f || lb < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float cosine = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    float length = la + (lb - la) * t;
    // Nearly equal directions also have a vanishing cross product. Handling them first means that
    // a tiny axis further down can only stand for opposite directions.
    if (angle < 1e-5f) return LerpUnclamped(da, db, t).normalized() * length;
    Vector3 axis = Cross(da, db);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis will do; take one that is stable.
        axis = Cross(da, std::fabs(da.x) < 0.9f ? right : up);
    }
    // AngleAxis normalises the axis and expects degrees. The axis comes from da cross db, so a
    // positive angle turns da towards db; at 90 degrees apart and t = 0.5 it turns by 45.
    return (Quaternion::AngleAxis(angle * t * Mathf::Rad2Deg, axis) * da) * length;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0;
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The axis only decides the sign; the size is the full angle between the vectors, not one measured
// around the axis. From +Z to +X about +Y gives 90.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float sign = Dot(axis, Cross(from, to)) >= 0 ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = onNormal.sqrMagnitude();
    if (sqr < 1e-15f) return zero;
    // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0,
    // 0) is 6 / 4 times (2, 0, 0), which is (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

// A zero normal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sqr = d.sqrMagnitude();
    if (sqr == 0 || (maxDistanceDelta >= 0 && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    // The unit direction times the step: for an offset of (3, 4, 0) and a step of 2 the move is
    // (1.2, 1.6, 0).
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

// The caller has to keep velocity between steps and pass the same variable again. Since each axis
// has its own limit, diagonal motion can reach about 1.73 times maxSpeed.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
    // Per component; the speed limit applies to each axis (enough for camera rigs and UI motion).
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

// ---- Vector4 ----

Vector4 Vector4::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero;
}

// All four components are blended alike, w included, with no division by w.
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

} // namespace platform
