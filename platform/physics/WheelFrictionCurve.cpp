// WheelFrictionCurve: two cubic pieces with flat ends.
#include "platform/physics/WheelFrictionCurve.h"

#include <cmath>

namespace platform {

// Turns a slip into a grip coefficient from the rising, falling or flat stretch; the slip's sign
// is dropped, so callers restore the direction.
float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value;
    if (s < extremumSlip) {
        // An extremumSlip of 0 never reaches this division. Halfway, a = 0.5 gives 0.625 of the
        // peak.
        const float a = s / extremumSlip;
        value = extremumValue * (a + a * a - a * a * a);
    } else if (s < asymptoteSlip) {
        const float a = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * (3 * a * a - 2 * a * a * a);
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

} // namespace platform
