// Wheel: pose and tyre effects.
#include "game/car/Wheel.h"

#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

void Wheel::UpdatePositionAndRotation() {
    if (!collider) return;
    platform::Vector3 position;
    platform::Quaternion rotation;
    collider->GetWorldPose(position, rotation);
    if (effectsContainer) effectsContainer->SetPosition(position);
    if (visual) visual->SetPositionAndRotation(position, rotation);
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
