// WheelCollider: a ray-cast wheel of the Rigidbody above it: suspension, tyre forces from two friction
// curves, and the wheel's own spin under motor and brake torque. The world runs every wheel inside its
// step (all rays first, then all forces, in the order the wheels were enabled).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelFrictionCurve.h"

namespace platform {

class Rigidbody;

class WheelCollider : public Component {
public:
    ~WheelCollider() override;

    // Configuration.
    Vector3 center = Vector3::zero;  ///< wheel centre at full extension's top, in this GameObject's frame
    float radius = 0.5f;             ///< units
    float suspensionDistance = 0.3f; ///< units of travel
    float mass = 20;                 ///< kg (the wheel's inertia is ½·mass·radius²)
    float wheelDampingRate = 0.25f;  ///< N·m per radian/s
    /// How far above the contact, towards the body, the tyre forces act (units): raising it towards the
    /// centre of mass keeps sideways grip from rolling the body.
    float forceAppPointDistance = 0;
    /// 0 keeps forward and sideways grip independent; towards 1 a tyre that uses its forward grip
    /// (braking, a locked or spinning wheel) loses sideways grip as on a friction ellipse.
    float combinedGrip = 0;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};

    // Inputs, rewritten by the driver every step.
    float motorTorque = 0; ///< N·m, positive drives forward
    float brakeTorque = 0; ///< N·m, >= 0
    float steerAngle = 0;  ///< degrees about the body's up, positive turns right

    /// Wheel spin in revolutions per minute; exactly 0 while the brake holds it.
    float rpm() const;
    bool isGrounded() const { return grounded; }
    /// The last step's contact; false (and `hit` untouched) when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// Where the wheel is drawn: its centre on the suspension, turned by steer and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    /// The same pose in the frame of the body's object, from local values alone (no world matrices):
    /// what a visual under the body needs. False (and nothing written) before the wheel has a body.
    bool GetPoseInBody(Vector3& position, Quaternion& rotation) const;
    /// The body whose wheel this is (found when the wheel is enabled).
    Rigidbody* attachedRigidbody() const { return body; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    /// Aims the suspension ray from the body's pose (the world's step, phase 1).
    void AimRay();
    /// The ray's reach: the travel and the wheel's radius.
    float RayLength() const { return suspensionDistance + radius; }
    /// Takes the ray's answer (null: nothing within reach) and computes the suspension load.
    void Sense(float dt, const RaycastHit* ray);
    /// Applies suspension and tyre forces to the body and turns the wheel (phase 2); `grounded` is the
    /// number of the body's wheels on the ground.
    void Apply(float dt, int groundedWheels);

    Rigidbody* body = nullptr;
    bool grounded = false;
    float compression = 0;
    float omega = 0;       ///< radians/s
    float spinAngle = 0;   ///< degrees, for the pose
    float hitDistance = 0; ///< from the ray's origin to the ground
    Vector3 rayOrigin, rayUp;
    WheelHit hit;
};

} // namespace platform
