// The Bullet objects the world keeps for each collider and body (for this folder's .cpp files only).
#pragma once

#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>
#include <memory>

namespace platform::detail {

struct ColliderData {
    int id = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject>
        object;           ///< static colliders only (a body's collider is in its compound)
    btTransform lastPose; ///< the pose the object was given last
};

struct BodyData {
    std::unique_ptr<btCompoundShape> shape;  ///< every collider, about the centre of mass
    std::unique_ptr<btConvexHullShape> hull; ///< a lone off-centre box as a convex shape
    std::unique_ptr<btRigidBody> body;
    btVector3 lastPosition{0, 0, 0}; ///< the Transform pose the world wrote last
    btQuaternion lastRotation = btQuaternion::getIdentity();
    int id = 0;                        ///< the id of the body's first collider
    int grounded = 0;                  ///< wheels on the ground this step
    btVector3 velocityBefore{0, 0, 0}; ///< at the step's start, for the contacts it makes
};

} // namespace platform::detail
