// What contact and trigger callbacks receive, and the interfaces components implement to get them.
#pragma once

#include "platform/math/Vector3.h"

#include <vector>

namespace platform {

class Collider;
class Rigidbody;
class GameObject;

/// One touching point of a contact (distance <= 0.001 units).
struct ContactPoint {
    Vector3 point;        ///< world position, on the other collider's surface
    Vector3 normal;       ///< unit, from the other collider towards the receiving one
    float separation = 0; ///< signed distance (negative: penetrating)
};

/// A contact between the receiving collider and `collider`, as it stands after the physics step.
struct Collision {
    Collider* collider = nullptr;   ///< the other collider
    Rigidbody* rigidbody = nullptr; ///< the other collider's body, null for a static collider
    GameObject* gameObject = nullptr;
    Vector3 impulse;          ///< total normal impulse of this step on the receiver (N·s, world)
    Vector3 relativeVelocity; ///< other's velocity minus the receiver's at the step's start (units/s)
    std::vector<ContactPoint> contacts; ///< empty (and impulse zero) on Exit
};

/// Components on a collider's GameObject that implement this get its contacts. Enter comes on the first
/// step two colliders touch, Stay on each following step they still touch, Exit on the first step they
/// no longer do. Both sides are told; pairs are sent in a stable order (by collider ids).
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
};

/// Like ICollisionHandler for a trigger collider and whatever overlaps it (both sides are told).
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
};

} // namespace platform
