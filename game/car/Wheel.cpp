// Wheel: pose and tyre effects.
#include "game/car/Wheel.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

void Wheel::UpdatePositionAndRotation() {
    if (!collider) return;
    platform::Vector3 position;
    platform::Quaternion rotation;
    const platform::Rigidbody* body = collider->attachedRigidbody();
    const platform::Transform* car = body ? &body->transform() : nullptr;
    const bool inCar =
        car && (!visual || (visual->parent() && visual->IsChildOf(*car))) &&
        (!effectsContainer || (effectsContainer->parent() && effectsContainer->IsChildOf(*car)));
    if (!inCar || !collider->GetPoseInBody(position, rotation)) {
        // Not under the body (or no body yet): the world pose, placed through the parents.
        collider->GetWorldPose(position, rotation);
        if (effectsContainer) effectsContainer->SetPosition(position);
        if (visual) visual->SetPositionAndRotation(position, rotation);
        return;
    }
    // In the car's frame: only the links between the car and the visual are walked, so nothing of the
    // world is needed, wherever the car is. An empty container (the front wheels') has nothing to carry.
    if (effectsContainer && effectsContainer->childCount() > 0) {
        effectsContainer->SetLocalPosition(
            effectsContainer->parent()->InverseTransformPointUpTo(*car, position));
        PlaceEffects(*car, position);
    }
    if (visual) {
        const platform::Transform& parent = *visual->parent();
        // A parent that does not turn in the car (RotationUpTo exactly the identity) leaves the pose's
        // rotation as it is: of unit length, made of a sine and a cosine per axis.
        const platform::Quaternion up = parent.RotationUpTo(*car);
        const platform::Vector3 at = parent.InverseTransformPointUpTo(*car, position);
        if (up.x == 0 && up.y == 0 && up.z == 0)
            visual->SetLocalPositionAndUnitRotation(at, rotation);
        else
            visual->SetLocalPositionAndRotation(at, platform::Quaternion::Inverse(up) * rotation);
    }
}

void Wheel::PlaceEffects(const platform::Transform& car, const platform::Vector3& at) const {
    // Only what emits this frame needs its world pose. An effect right under the container, with nothing
    // scaled between it and the car, sits at the container's point (`at`, in the car's frame) plus its
    // own offset turned by the container: the car's matrix (placed by the physics step) takes that to the
    // world, instead of the chain of world matrices below the car.
    using platform::Transform;
    auto placeable = [&](const Transform& effect) {
        return effect.parent() == effectsContainer && !effect.ScalesUpTo(car);
    };
    const bool smoking = particleSystem && particleSystem->isEmitting() &&
                         particleSystem->emission.rateOverTime > 0 && placeable(particleSystem->transform());
    const bool marking = trail && trail->emitting && placeable(trail->transform());
    if (!smoking && !marking) return;
    const platform::Matrix4x4& toWorld = car.localToWorldMatrix();
    const platform::Quaternion carTurn = car.rotation();
    const platform::Quaternion inCar = effectsContainer->RotationUpTo(car);
    // Nothing turns between the car and the container (the assembled car): RotationUpTo is exactly the
    // identity, and an effect's point in the car's frame is the container's point plus its offset.
    const bool straight = inCar.x == 0 && inCar.y == 0 && inCar.z == 0;
    auto place = [&](const Transform& effect) {
        return straight ? toWorld.MultiplyPoint3x4(at + effect.localPosition())
                        : toWorld.MultiplyPoint3x4(at + inCar * effect.localPosition());
    };
    auto turnOf = [&](const Transform& effect) {
        return straight ? carTurn * effect.localRotation() : carTurn * (inCar * effect.localRotation());
    };
    if (smoking) {
        const Transform& smoke = particleSystem->transform();
        particleSystem->SetWorldPose(place(smoke), turnOf(smoke));
    }
    if (marking) {
        const Transform& mark = trail->transform();
        trail->SetWorldPose(place(mark), turnOf(mark) * platform::Vector3::forward);
    }
}

void Wheel::Rotate(float y) {
    if (collider) collider->steerAngle = y;
}

void Wheel::SetEffects(platform::TrailRenderer* t, platform::ParticleSystem* p) {
    trail = t;
    particleSystem = p;
}

void Wheel::SetEmission(float value) {
    if (particleSystem) particleSystem->emission.rateOverTime = value * 90;
}

void Wheel::StartEffect() {
    if (trail) trail->emitting = true;
    if (particleSystem) particleSystem->Play();
}

void Wheel::StopEffect() {
    if (trail) trail->emitting = false;
    if (particleSystem) particleSystem->Stop();
}
