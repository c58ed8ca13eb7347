// Wheel: one wheel of the race car: its collider, its visual, and on the back wheels the tyre trail and
// smoke.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace platform {
class WheelCollider;
class TrailRenderer;
class ParticleSystem;
} // namespace platform

class Wheel : public platform::Component {
public:
    platform::WheelCollider* collider = nullptr;     ///< not owned; set by whoever builds the car
    platform::Transform* visual = nullptr;           ///< the drawn wheel; none is allowed
    platform::Transform* effectsContainer = nullptr; ///< carries the tyre effects; none is allowed

    /// The visual takes the collider's pose and the effects follow its position, set in the car's frame
    /// (the car calls it once a frame).
    void UpdatePositionAndRotation();
    /// The collider's steer angle, degrees (positive turns right).
    void Rotate(float y);
    /// Back wheels only; either may be null (not owned).
    void SetEffects(platform::TrailRenderer* trail, platform::ParticleSystem* particleSystem);
    /// Smoke rate = value x 90 per second.
    void SetEmission(float value);
    void StartEffect();
    void StopEffect();

    platform::TrailRenderer* Trail() const { return trail; }
    platform::ParticleSystem* Smoke() const { return particleSystem; }

private:
    /// Hands the emitting effects their world pose for this frame, worked out from the car's matrix.
    void PlaceEffects(const platform::Transform& car, const platform::Vector3& at) const;

    platform::TrailRenderer* trail = nullptr;
    platform::ParticleSystem* particleSystem = nullptr;
};
