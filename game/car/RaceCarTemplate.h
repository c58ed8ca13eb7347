// RaceCarTemplate: the race car's prepared object, built in code: a rigid body on four tuned wheel
// colliders with their Wheel components, the car, its lamps and engine sound, a camera anchor and the
// smoke, tyre-trail and night-light templates that the assembly fills with the selected car.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/WheelFrictionCurve.h"

class CarTemplate;
class CarAudio;

namespace platform {
class Transform;
}

namespace RaceCarTemplate {

// The car's chassis as the handling was tuned on it (the assembly sets the mass, the wheel radius and
// centre and the sideways curve per car; everything else is here).
inline constexpr float drag = 0.04f; ///< linear drag per second
/// Angular drag per second: enough to hold a drift at 20 to 35 degrees of slip on the gas instead of
/// letting it wind up into a spin (1.3 spun every car within two seconds).
inline constexpr float angularDrag = 3.0f;
inline constexpr float wheelMass = 20; ///< kg, sets the wheel's spin inertia
inline constexpr float suspensionDistance = 0.2f;
inline constexpr platform::JointSpring suspension{30000, 3000, 0.3f};
/// Raises the tyre forces from the contact towards the centre of mass.
inline constexpr float forceAppPointDistance = 0.05f;
/// Forward grip: strong enough for the front wheels to carry the start boost's doubled torque.
inline constexpr platform::WheelFrictionCurve forwardFriction{0.35f, 1.0f, 0.9f, 0.8f, 4.0f};
/// Tyres that drive or brake hard lose sideways grip: the car keeps its speed better through a drift
/// (the driven front wheels slide instead of dragging it sideways) and lines up sooner afterwards.
inline constexpr float combinedGrip = 0.6f;
/// The camera anchor before the assembly scales it by the car's size: behind and above the car.
inline constexpr platform::Vector3 cameraPoint{0, 1.15f, -3.1f};

/// Builds the template at `position` (world), facing +Z, under `parent` (may be null). The car is frozen
/// (the countdown's constraints) until Car::Begin releases it. Returns the template on the root, whose
/// references all point into the new object.
CarTemplate& Create(const platform::Vector3& position, platform::Transform* parent = nullptr);

/// The engine sound player of a template made by Create.
CarAudio* AudioOf(CarTemplate& target);

} // namespace RaceCarTemplate
