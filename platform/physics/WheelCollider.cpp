// WheelCollider: suspension ray, load, slips, tyre forces with stability caps, and the wheel's spin.
#include "platform/physics/WheelCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsData.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

using detail::FromBt;
using detail::ToBt;

namespace {
constexpr float pi = std::numbers::pi_v<float>;
}

WheelCollider::~WheelCollider() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Remove(*this);
}

void WheelCollider::OnEnable() {
    body = GetComponentInParent<Rigidbody>();
    PhysicsWorld::Instance().Add(*this);
}

void WheelCollider::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
    grounded = false;
    body = nullptr; // found again when enabled: the body may go away meanwhile
}

float WheelCollider::rpm() const {
    return omega * (60 / (2 * pi));
}

bool WheelCollider::GetGroundHit(WheelHit& out) const {
    if (grounded) out = hit;
    return grounded;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Quaternion bodyRotation = body ? body->rotation() : transform().rotation();
    const Vector3 up = bodyRotation * Vector3::up;
    const Vector3 origin = transform().TransformPoint(center);
    const float drop =
        grounded ? std::clamp(hitDistance - radius, 0.0f, suspensionDistance) : suspensionDistance;
    position = origin - up * drop;
    rotation = bodyRotation * Quaternion::AngleAxis(steerAngle, Vector3::up) *
               Quaternion::AngleAxis(spinAngle, Vector3::right);
}

bool WheelCollider::GetPoseInBody(Vector3& position, Quaternion& rotation) const {
    if (!body) return false;
    const Transform& frame = body->transform();
    // The ray runs down the body's own up, so in the body's frame the drop is straight down.
    const float drop =
        grounded ? std::clamp(hitDistance - radius, 0.0f, suspensionDistance) : suspensionDistance;
    const float scale = frame.lossyScale().y;
    position =
        transform().TransformPointUpTo(frame, center) - Vector3::up * (scale != 0 ? drop / scale : drop);
    // Steer about up, then spin about the axle: AngleAxis about the two unit axes, written out.
    // A wheel that does not steer (the back ones) skips that half.
    const float steer = steerAngle * (pi / 360), spin = spinAngle * (pi / 360);
    const Quaternion spun{std::sin(spin), 0, 0, std::cos(spin)};
    rotation = steer == 0 ? spun : Quaternion{0, std::sin(steer), 0, std::cos(steer)} * spun;
    return true;
}

void WheelCollider::AimRay() {
    const btRigidBody& rb = *body->data->body;
    rayUp = FromBt(rb.getCenterOfMassTransform().getBasis() * btVector3(0, 1, 0));
    rayOrigin = transform().TransformPoint(center);
}

void WheelCollider::Sense(float dt, const RaycastHit* found) {
    const bool wasGrounded = grounded;
    grounded = found && Vector3::Dot(found->normal, rayUp) > 0.1f;
    if (!grounded) {
        compression = 0;
        return;
    }
    const RaycastHit& ray = *found;
    hitDistance = ray.distance;
    const float c = std::clamp(suspensionDistance - (hitDistance - radius), 0.0f, suspensionDistance);
    const float cSpeed = wasGrounded ? (c - compression) / dt : 0.0f;
    compression = c;
    const float load = suspensionSpring.spring * (c - suspensionSpring.targetPosition * suspensionDistance) +
                       suspensionSpring.damper * cSpeed;
    hit.force = std::max(0.0f, load);
    hit.point = ray.point;
    hit.normal = ray.normal;
    hit.collider = ray.collider;
}

void WheelCollider::Apply(float dt, int groundedWheels) {
    btRigidBody& rb = *body->data->body;
    const float inertia = 0.5f * mass * radius * radius;
    float fx = 0;
    if (grounded) {
        const btVector3 up = ToBt(rayUp), n = ToBt(hit.normal), p = ToBt(hit.point);
        const btVector3 bodyForward = rb.getCenterOfMassTransform().getBasis() * btVector3(0, 0, 1);
        // A positive rotation about up turns +Z towards +X: a positive steer turns right.
        const btVector3 heading = quatRotate(btQuaternion(up, steerAngle * (pi / 180)), bodyForward);
        const btVector3 f = (heading - n * heading.dot(n)).normalized();
        const btVector3 s = n.cross(f); // right, along the ground
        const btVector3 com = rb.getCenterOfMassPosition();
        const btVector3 v = rb.getVelocityInLocalPoint(p - com);
        const float vx = v.dot(f), vy = v.dot(s);
        const float vRef = std::max(std::fabs(vx), 1.0f); // keeps slips finite at walking speed
        const float slipSpeed = omega * radius - vx;      // > 0 while driving
        const float slipX = slipSpeed / vRef;
        const float slipY = std::atan2(std::fabs(vy), vRef);
        fx = std::copysign(forwardFriction.Evaluate(slipX) * hit.force, slipSpeed);
        float fy = -std::copysign(sidewaysFriction.Evaluate(slipY) * hit.force, vy);
        if (combinedGrip > 0 && forwardFriction.extremumSlip > 0) {
            // The forward slip's share of the slip at peak grip: a tyre at or past its peak (spinning or
            // locked) has no sideways grip left on the ellipse.
            const float used = std::min(1.0f, std::fabs(slipX) / forwardFriction.extremumSlip);
            fy *= 1 - combinedGrip * (1 - std::sqrt(1 - used * used));
        }
        // Never more than what cancels the slip speed within one step, so the curve, not the
        // integrator, decides (the body's inverse mass at the contact is shared by the grounded wheels).
        const float share = float(std::max(groundedWheels, 1));
        const float wf = rb.computeImpulseDenominator(p, f) * share;
        const float ws = rb.computeImpulseDenominator(p, s) * share;
        const float capX = std::fabs(slipSpeed) / (dt * (wf + radius * radius / inertia));
        const float capY = ws > 0 ? std::fabs(vy) / (dt * ws) : 0.0f;
        fx = std::clamp(fx, -capX, capX);
        fy = std::clamp(fy, -capY, capY);
        if (slipSpeed == 0) fx = 0;
        if (vy == 0) fy = 0;
        hit.forwardDir = FromBt(f);
        hit.sidewaysDir = FromBt(s);
        hit.forwardSlip = -slipX;
        hit.sidewaysSlip = std::copysign(slipY, vy);
        const btVector3 at = p + up * forceAppPointDistance;
        const btVector3 force = n * hit.force + f * fx + s * fy;
        rb.applyForce(force, at - com);
        // The ground pushes back on the wheel as hard as the wheel pushes on a ground that moves.
        Rigidbody* ground = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
        if (ground && ground->data && !ground->isKinematic) {
            btRigidBody& g = *ground->data->body;
            g.applyForce(-force, p - g.getCenterOfMassPosition());
            g.activate(true);
        }
    }
    // The wheel's spin: I·dω/dt = motor − Fx·r − damping·ω; the brake then acts like friction that can
    // stop the wheel but never turn it backwards.
    omega += (motorTorque - fx * radius - wheelDampingRate * omega) * dt / inertia;
    const float brakeStep = std::max(0.0f, brakeTorque) * dt / inertia;
    omega = std::fabs(omega) <= brakeStep ? 0.0f : omega - std::copysign(brakeStep, omega);
    spinAngle = std::fmod(spinAngle + omega * dt * (180 / pi), 360.0f);
    if (spinAngle < 0) spinAngle += 360;
}

} // namespace platform
