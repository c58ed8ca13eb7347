// Bounds: an axis-aligned box given by its centre and half-size (extents), in world units.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

struct Bounds {
    Vector3 center;
    Vector3 extents; ///< half the size on each axis, >= 0

    constexpr Bounds() = default;
    /// A box of the given full size around center.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    /// Grows the box to hold p.
    constexpr void Encapsulate(const Vector3& p) {
        SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    constexpr void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    /// Grows the full size by `amount` on every axis.
    constexpr void Expand(float amount) { extents = extents + Vector3(amount, amount, amount) * 0.5f; }
    /// True when p is inside or on the surface.
    constexpr bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    /// True when the boxes touch or overlap.
    constexpr bool Intersects(const Bounds& b) const {
        Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
    /// The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return Vector3::Max(lo, Vector3::Min(hi, p));
    }
    /// Squared distance from p to the box (0 inside).
    constexpr float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    constexpr bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

} // namespace platform
