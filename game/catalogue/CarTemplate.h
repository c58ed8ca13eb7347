// CarTemplate: the race scene's prepared car (body, wheel colliders, wheels, effect templates) that
// the assembly fills with the selected car's model.
#pragma once

#include "platform/core/Component.h"

#include <array>

class Car;
class Wheel;

namespace platform {
class BoxCollider;
class Prefab;
class Rigidbody;
class Transform;
class WheelCollider;
} // namespace platform

class CarTemplate : public platform::Component {
public:
    // Every reference is set when the race scene is built; none is owned.
    Car* car = nullptr;                       ///< the car component to fill
    platform::Transform* root = nullptr;      ///< the car's root
    platform::Rigidbody* rigidbody = nullptr; ///< the car's rigid body
    platform::Transform* colliders = nullptr; ///< parent of the collider objects; left alone
    platform::Transform* models = nullptr;    ///< receives the body and the pop-up light part
    platform::BoxCollider* bodyCollider = nullptr;
    platform::Transform* wheelModels = nullptr;                ///< receives the wheel visuals
    std::array<platform::WheelCollider*, 4> wheelsColliders{}; ///< 0 and 1 front, 2 and 3 back
    std::array<Wheel*, 4> wheels{};                            ///< in the model's wheel order
    platform::Transform* cameraPoint = nullptr;                ///< the camera anchor
    const platform::Prefab* spotLight = nullptr;               ///< the night head light
    const platform::Prefab* tireTrail = nullptr;               ///< holds a TrailRenderer
    const platform::Prefab* smoke = nullptr;                   ///< holds a ParticleSystem
};
