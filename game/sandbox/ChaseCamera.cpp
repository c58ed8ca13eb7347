// ChaseCamera: exponential smoothing of the place and a rate-limited heading.
#include "game/sandbox/ChaseCamera.h"

#include "game/car/Car.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <cmath>

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

namespace {

float Yaw(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}

/// The anchor's offset from the car in the car's own axes (behind and above it).
Vector3 AnchorOffset(const Car& car) {
    const platform::Transform* point = car.CameraPoint();
    return point ? point->localPosition() : Vector3{0, 2.3f, -6.2f};
}

} // namespace

void ChaseCamera::Awake() {
    auto& camera = gameObject().AddComponent<platform::Camera>();
    camera.fieldOfView = fieldOfView;
    camera.farClipPlane = farPlane;
    camera.nearClipPlane = 0.2f;
    gameObject().AddComponent<platform::AudioListener>();
}

void ChaseCamera::Follow(Car& car) {
    target = &car;
    Snap();
}

void ChaseCamera::Snap() {
    const Car* car = target.get();
    if (!car) return;
    heading = Yaw(car->transform().forward());
    Place(*car, 1);
}

float ChaseCamera::WantedHeading(const Car& car) const {
    const Vector3 forward = car.transform().forward();
    if (car.rigidbody) {
        const Vector3 v = car.rigidbody->velocity();
        const float speed = std::hypot(v.x, v.z);
        // Along the path while it goes forward: a drift shows the car at its angle and a spin leaves the
        // view where the car is heading.
        if (speed > pathSpeed && v.x * forward.x + v.z * forward.z > 0) return Yaw(v);
    }
    return Yaw(forward);
}

void ChaseCamera::Place(const Car& car, float positionShare) {
    const Quaternion turn = Quaternion::Euler(0, heading, 0);
    const Vector3 carPosition = car.transform().position();
    const Vector3 wanted = carPosition + turn * AnchorOffset(car);
    transform().SetPosition(Vector3::LerpUnclamped(transform().position(), wanted, positionShare));
    const Vector3 focus = carPosition + turn * Vector3{0, lookHeight, lookAhead};
    const Vector3 look = focus - transform().position();
    if (look.sqrMagnitude() > 1e-6f) transform().SetRotation(Quaternion::LookRotation(look));
}

void ChaseCamera::LateUpdate() {
    const Car* car = target.get();
    if (!car) return;
    const float dt = platform::Time::deltaTime();
    const float delta = Mathf::DeltaAngle(heading, WantedHeading(*car));
    const float step = delta * (1 - std::exp(-turnRate * dt));
    heading += Mathf::Clamp(step, -maxTurnSpeed * dt, maxTurnSpeed * dt);
    Place(*car, 1 - std::exp(-followRate * dt));
}
