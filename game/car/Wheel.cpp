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
    if (effectsContainer && effectsContainer->childCount() > 0)
        effectsContainer->SetLocalPosition(
            effectsContainer->parent()->InverseTransformPointUpTo(*car, position));
    if (visual) {
        const platform::Transform& parent = *visual->parent();
        visual->SetLocalPositionAndRotation(parent.InverseTransformPointUpTo(*car, position),
                                            platform::Quaternion::Inverse(parent.RotationUpTo(*car)) *
                                                rotation);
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
