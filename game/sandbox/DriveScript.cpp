// DriveScript: the phases of each scripted drive, and the road follower they end in.
#include "game/sandbox/DriveScript.h"

#include "game/car/Car.h"
#include "game/car/Wheel.h"
#include "game/core/Engine.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

using platform::Mathf;
using platform::Vector3;

namespace DriveScript {
namespace {

/// Where along `road` the point is, searched a little behind and ahead of `guess` (the car moves well
/// under a unit a frame), so a bend's far side never wins over the stretch the car is on.
float Along(const RoadLoop& road, const Vector3& point, float guess) {
    float best = guess, bestDistance = 1e30f;
    for (float s = guess - 1; s <= guess + 4; s += 0.25f) {
        const Vector3 d = road.At(s).position - point;
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) bestDistance = distance, best = s;
    }
    return best;
}

/// The line followed at `along`: the centre line, but beside the slalom's cones on the piece that has
/// them (the last straight but one), passing them on the left.
Vector3 LineAt(const RoadLoop& road, float along) {
    const RoadPose pose = road.At(along);
    const std::size_t slalom = road.Pieces().size() - 2;
    float s = std::fmod(along, road.Length());
    if (s < 0) s += road.Length();
    const float from = road.Starts()[slalom], to = from + road.Pieces()[slalom].length;
    // Eased in over the cone-free first units of the straight, and out over the bend after it.
    const float in = Mathf::Clamp01((s - from) / 5), out = Mathf::Clamp01((to + 4 - s) / 4);
    const float offset = -1.1f * std::min(in, out);
    return pose.position + pose.Right() * offset;
}

/// The wheel's angle limit (degrees) at `speed` (display units), as the assisted steering has it.
float AngleLimit(const Car& car, float speed) {
    const CarInfo::WheelsRotation& angles = car.wheelsRotation;
    for (int i = 2; i >= 0; --i) {
        const float low = float(Car::speedTresholds[std::size_t(i)]);
        if (low <= speed) {
            const float high = float(Car::speedTresholds[std::size_t(i) + 1]);
            return Mathf::Lerp(angles[i], angles[i + 1], (speed - low) / (high - low));
        }
    }
    return angles.max;
}

/// Follows the line: the wheel points the car at a spot a little ahead on it (pure pursuit), and the gas
/// holds a pace the bends ahead allow, lifting (never braking, which would start a drift) when over it.
DriveInput Follow(const RoadLoop& road, float along, const Car& car) {
    const float speed = car.Speed();
    const float v = speed / Engine::Car::speedMultiplier; // units per second
    const float lookAhead = std::clamp(2.5f + 0.3f * v, 3.0f, 6.0f);
    const Vector3 local = car.transform().InverseTransformPoint(LineAt(road, along + lookAhead));
    const float alpha = std::atan2(local.x, std::max(local.z, 0.1f));
    // The wheelbase from the axles as built.
    const float wheelbase = std::fabs(car.wheels[0]->transform().localPosition().z -
                                      car.wheels[2]->transform().localPosition().z);
    const float wheelAngle = std::atan(2 * wheelbase * std::sin(alpha) / lookAhead) * Mathf::Rad2Deg;
    DriveInput in;
    in.steer = std::clamp(wheelAngle / AngleLimit(car, speed), -1.0f, 1.0f);
    // Out of a drift the wheel is let go for a moment when little steering is wanted: straight wheels
    // bring the grip back.
    if (car.IsDrifting() && std::fabs(in.steer) < 0.25f) in.steer = 0;
    // The tightest bend within the next stretch sets the pace.
    float curvature = 0;
    for (float s = 0; s <= 14; s += 1)
        curvature = std::max(curvature, std::fabs(road.At(along + s).curvature));
    const float pace = curvature > 1 / 11.0f ? 42.0f : curvature > 1 / 20.0f ? 50.0f : 58.0f;
    in.gas = speed < pace;
    return in;
}

} // namespace

Script FirstBend(const RoadLoop& road, float startAlong) {
    enum class Phase { Straight, Braking, Follow };
    // Where braking starts: the bend begins 58 units ahead of the start. Down the straight the gas is
    // held up to a speed a 4-unit road's bend can be drifted into.
    constexpr float brakeAt = 46, straightPace = 80;
    constexpr int brakeFrames = 20;
    return [road, phase = Phase::Straight, frames = 0, along = startAlong](const Car& car) mutable {
        ++frames;
        along = Along(road, car.transform().position(), along);
        if (phase == Phase::Straight && car.transform().position().z >= brakeAt)
            phase = Phase::Braking, frames = 0;
        if (phase == Phase::Braking && frames >= brakeFrames) phase = Phase::Follow, frames = 0;
        if (phase == Phase::Follow) return Follow(road, along, car);
        DriveInput in;
        in.gas = phase == Phase::Straight && car.Speed() < straightPace;
        in.brake = phase == Phase::Braking;
        in.steer = phase == Phase::Braking ? 1.0f : 0.0f;
        return in;
    };
}

} // namespace DriveScript
