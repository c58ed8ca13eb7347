// PhysicsWorld: the one physics world of the running scenes. Components register themselves when
// enabled; the world builds their Bullet objects lazily, in registration order, at its next step, so a
// race built the same way steps the same way, bit for bit. The app steps it from the main loop:
//   MainLoop::physicsStep = [](float dt) { PhysicsWorld::Instance().Step(dt); };
//   MainLoop::physicsCallbacks = [] { PhysicsWorld::Instance().SendCallbacks(); };
// and calls PhysicsWorld::Reset() before building a race, so each race starts on a fresh world.
#pragma once

#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;
class WheelCollider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

class PhysicsWorld {
public:
    /// The current world (made on first use).
    static PhysicsWorld& Instance();
    /// Drops the current world and everything built in it for a fresh one: enabled components join the
    /// fresh world in their old order, at rest, with no contacts remembered.
    static void Reset();
    /// The current world, or null when none has been made since the last Reset (for destructors).
    static PhysicsWorld* Existing();

    Vector3 gravity{0, -9.81f, 0};

    /// One fixed step of dt seconds: wheels (rays, then forces), drag, exactly one Bullet step, poses
    /// back to the Transforms, then the contact scan whose events SendCallbacks delivers.
    void Step(float dt);
    /// Sends the last step's trigger and contact events: trigger Exit/Enter/Stay, then collision
    /// Enter/Stay/Exit, each in pair-id order.
    void SendCallbacks();
    /// Steps taken by this world.
    long stepCount() const;

    /// The closest non-trigger collider along the ray within maxDistance (direction need not be unit).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 const Rigidbody* ignore = nullptr);

    // Registration, by the components themselves.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);
    /// Rebuilds the body (keeping its velocities) at the next step: its centre of mass changed.
    void Rebuild(Rigidbody& b);

    struct Impl;
    Impl& impl() { return *state; }
    ~PhysicsWorld();

private:
    PhysicsWorld();
    /// Phase 1 of the wheels: each body's wheel rays cast together, then every wheel's load.
    void SenseWheels(float dt);
    std::unique_ptr<Impl> state;
};

/// Ray queries on the current world.
struct Physics {
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = 1e30f) {
        return PhysicsWorld::Instance().Raycast(origin, direction, hit, maxDistance);
    }
};

} // namespace platform
