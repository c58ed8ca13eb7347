// Rigidbody: a moving body driven by the physics world, its shape made of the Colliders on its
// GameObject. The world writes the body's pose back to the Transform after every step; a Transform
// moved by the game between steps moves the body there (a teleport, velocities kept).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace platform {

namespace detail {
struct BodyData;
}

/// Axes the physics may not move or turn the body along (flags, combine with |).
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(std::uint8_t(a) | std::uint8_t(b));
}

enum class ForceMode {
    Force,          ///< N, applied over the step
    Acceleration,   ///< units/s², mass ignored
    Impulse,        ///< N·s, at once
    VelocityChange, ///< units/s, at once, mass ignored
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Configuration: mass, drag, gravity and constraints are read every step; isKinematic, neverSleeps
    // and ccdRadius when the world builds the body (its first step enabled).
    float mass = 1; ///< kg, > 0
    float drag = 0; ///< linear drag per second: v *= max(0, 1 - drag·dt) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by its Transform (it pushes others and is never pushed).
    bool isKinematic = false;
    /// Never put to sleep (cars: a sleeping body would ignore its wheels).
    bool neverSleeps = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// Continuous collision against tunnelling: off when 0, else the swept sphere's radius (units).
    float ccdRadius = 0;

    /// Centre of mass in the GameObject's local frame (default: its origin).
    Vector3 centerOfMass() const { return com; }
    void SetCenterOfMass(const Vector3& local);
    Vector3 worldCenterOfMass() const;

    /// World velocity (units/s) and angular velocity (radians/s about world axes). A body that is
    /// disabled and enabled again starts at rest.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    /// The world velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    Vector3 position() const;
    Quaternion rotation() const;

    /// Forces last one step (they are cleared after it); impulses act at once.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);

    /// True once the world has built the body (after the first physics step it was enabled for).
    bool isBuilt() const { return data != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class WheelCollider;
    detail::BodyData* data = nullptr; ///< owned by the PhysicsWorld
    Vector3 com;
    Vector3 pendingVelocity, pendingAngularVelocity; ///< set before the body is built
};

} // namespace platform
