// Collider: registration with the physics world.
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsData.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Remove ignores a collider that is not listed, so it does not matter whether OnDisable already
// ran.
Collider::~Collider() {
    PhysicsWorld::Instance().Remove(*this);
}

// Looks the body up on each call and returns it even while it is disabled.
Rigidbody* Collider::attachedRigidbody() const {
    return isTrigger || staticOnly() ? nullptr : gameObject().GetComponent<Rigidbody>();
}

int Collider::physicsId() const {
    return data ? data->id : 0;
}

// This just lists the collider; the next Step builds its shape.
void Collider::OnEnable() {
    PhysicsWorld::Instance().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Instance().Remove(*this);
}

} // namespace platform
