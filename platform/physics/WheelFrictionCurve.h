// WheelFrictionCurve: the tyre's grip against slip, JointSpring: the suspension, WheelHit: where a wheel
// touches the ground.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

class Collider;

/// From (0, 0) up to (extremumSlip, extremumValue) with zero slope there, then to (asymptoteSlip,
/// asymptoteValue) with zero slope there, flat beyond. Values are grip coefficients (× the wheel's load).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1; ///< multiplies the value
    /// The curve at |slip| times stiffness, >= 0 (for a non-negative stiffness).
    float Evaluate(float slip) const;
};

struct JointSpring {
    float spring = 35000;        ///< N per unit of compression
    float damper = 4500;         ///< N per unit/s of compression speed
    float targetPosition = 0.5f; ///< rest point as a fraction of the suspension distance (0 = fully out)
};

struct WheelHit {
    Vector3 point;          ///< ground contact, world
    Vector3 normal;         ///< ground normal, world
    Vector3 forwardDir;     ///< the tyre's rolling direction along the ground
    Vector3 sidewaysDir;    ///< the tyre's right along the ground
    float force = 0;        ///< suspension load, N
    float forwardSlip = 0;  ///< negative while the tyre spins faster than the ground (driving)
    float sidewaysSlip = 0; ///< radians, signed with the sideways velocity
    Collider* collider = nullptr;
};

} // namespace platform
