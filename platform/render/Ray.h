// Ray: a half-line from an origin along a unit direction (cameras turn screen points into rays).
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward; ///< unit length

    constexpr Ray() = default;
    /// The direction is normalised.
    Ray(const Vector3& origin, const Vector3& direction)
        : origin(origin), direction(direction.normalized()) {}

    /// The point `distance` world units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace platform
