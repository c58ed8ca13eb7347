// Rigidbody: reads and forces on the Bullet body the world built for it.
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsData.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using detail::FromBt;
using detail::ToBt;

// Forwards reads and forces to the Bullet body that the physics world holds for this component,
// reached through `data`. Until `data` is set, velocities are kept in the pending fields, while
// forces and torques are dropped, not queued. Enabling and disabling add the component to the
// world and remove it. The destructor removes it again, but goes through Existing(), because the
// world may already be gone by then.
Rigidbody::~Rigidbody() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    com = local;
    // Rebuilt at the next step with the shapes shifted about the new centre.
    if (data) PhysicsWorld::Instance().Rebuild(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (data) return FromBt(data->body->getCenterOfMassPosition());
    return transform().TransformPoint(com);
}

Vector3 Rigidbody::velocity() const {
    return data ? FromBt(data->body->getLinearVelocity()) : pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!data) {
        pendingVelocity = v;
        return;
    }
    data->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a sleeping Bullet body, and without this call it would stay
    // where it is.
    data->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return data ? FromBt(data->body->getAngularVelocity()) : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!data) {
        pendingAngularVelocity = w;
        return;
    }
    data->body->setAngularVelocity(ToBt(w));
    data->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!data) return pendingVelocity;
    // Despite its name, Bullet's call takes the offset from the centre of mass in world axes, and
    // returns v + w × offset. A body with no linear velocity, turning at (0, 2, 0), moves a point
    // at offset (0, 0, 3) with (6, 0, 0).
    return FromBt(
        data->body->getVelocityInLocalPoint(ToBt(worldPoint) - data->body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!data || isKinematic) return;
    btRigidBody& b = *data->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of
        // 3 on a mass of 4 is applied as 12, and 12 / 4 gives 3 again.
        b.applyCentralForce(f * mass);
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b.applyCentralImpulse(f * mass);
        break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!data || isKinematic) return;
    btRigidBody& b = *data->body;
    // The lever arm. Bullet adds the torque rel × f to the central push, so a point at the centre
    // of mass acts just like AddForce.
    const btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b.applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        b.applyForce(f * mass, rel);
        break;
    case ForceMode::Impulse:
        b.applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        b.applyImpulse(f * mass, rel);
        break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!data || isKinematic) return;
    btRigidBody& b = *data->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b.applyTorque(t);
        break;
    case ForceMode::Impulse:
        b.applyTorqueImpulse(t);
        break;
    // Mass-free modes change the angular velocity directly (through the inertia, as Bullet has it).
    case ForceMode::Acceleration:
        // Bullet multiplies a torque by the inverse inertia. Multiplying by the inertia itself
        // first leaves `t` as the angular acceleration, whatever the body's shape and mass.
        b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::VelocityChange:
        // Writing the velocity directly goes round the angular factor that Bullet's torque calls
        // apply, so it is applied here: a factor of (0, 1, 0) lets only the Y part of `t` through.
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

} // namespace platform
