// ChaseCamera: the sandbox's view from behind the car. It follows the car's camera anchor smoothly,
// turning with the car's path (its velocity, else its nose) at a limited rate, so a spin does not swing
// the view round, and looks at a point a little ahead of the car.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class Car;

class ChaseCamera : public platform::Component {
public:
    static constexpr float fieldOfView = 60; ///< degrees, vertical
    static constexpr float farPlane = 300;   ///< world units
    /// Share of the way to the wanted position closed per second: 1 - exp(-followRate x dt).
    static constexpr float followRate = 9;
    /// The same for the view's heading, with its turn capped at maxTurnSpeed degrees per second.
    static constexpr float turnRate = 4;
    static constexpr float maxTurnSpeed = 140;
    /// Units ahead of the car the view looks at, and how high.
    static constexpr float lookAhead = 2.5f;
    static constexpr float lookHeight = 0.5f;
    /// Below this speed (units per second) the view turns with the car's nose, not its path.
    static constexpr float pathSpeed = 2.5f;

    /// Adds a camera with the sandbox's lens to this object (call once, before following).
    void Awake() override;
    /// Follows `car` from now on, jumping straight behind it.
    void Follow(Car& car);
    /// Jumps to the wanted place at once (after the car was put somewhere else).
    void Snap();
    void LateUpdate() override;

    /// The view's heading, yaw degrees.
    float Heading() const { return heading; }

private:
    /// The heading the view wants for the car now.
    float WantedHeading(const Car& car) const;
    void Place(const Car& car, float positionShare);

    platform::Ref<Car> target;
    float heading = 0;
};
