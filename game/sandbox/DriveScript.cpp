// DriveScript: the phases of each scripted drive.
#include "game/sandbox/DriveScript.h"

#include "game/car/Car.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace DriveScript {

Script FirstBend() {
    enum class Phase { Straight, Braking, Through, Out };
    // Where braking starts: the bend begins 58 units ahead of the start.
    constexpr float brakeAt = 46;
    constexpr int brakeFrames = 20, maxThroughFrames = 150;
    constexpr float outHeading = 75; // degrees turned when the wheel straightens
    return [phase = Phase::Straight, frames = 0](const Car& car) mutable {
        const platform::Vector3 forward = car.transform().forward();
        const float heading = std::atan2(forward.x, forward.z) * platform::Mathf::Rad2Deg;
        ++frames;
        if (phase == Phase::Straight && car.transform().position().z >= brakeAt)
            phase = Phase::Braking, frames = 0;
        if (phase == Phase::Braking && frames >= brakeFrames) phase = Phase::Through, frames = 0;
        if (phase == Phase::Through && (heading >= outHeading || frames >= maxThroughFrames))
            phase = Phase::Out;
        DriveInput in;
        in.gas = phase != Phase::Braking;
        in.brake = phase == Phase::Braking;
        in.steer = phase == Phase::Braking || phase == Phase::Through ? 1.0f : 0.0f;
        return in;
    };
}

} // namespace DriveScript
