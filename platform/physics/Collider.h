// Collider: the shape of a GameObject for the physics world. With a Rigidbody on the same GameObject it
// is part of that body; without one it is static, following its Transform. A trigger collider is always
// static and only reports overlaps (no contact response).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <memory>

class btCollisionShape;

namespace platform {

class Rigidbody;
namespace detail {
struct ColliderData;
}

class Collider : public Component {
public:
    ~Collider() override;

    /// Only overlaps are reported (OnTrigger...), nothing is pushed. Set before the first physics step.
    bool isTrigger = false;
    /// Surface friction coefficient; the physics multiplies the two colliders' values.
    float friction = 0.5f;
    float bounciness = 0;

    /// The Rigidbody on this GameObject, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The id contact pairs are keyed by (given in registration order by the world; 0 before).
    int physicsId() const;

    /// The shape in this GameObject's local frame scaled by `scale`, with its centre at `offset`
    /// (what the world builds bodies from). Called by the world only.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) = 0;
    /// The shape's centre in the GameObject's local frame.
    virtual Vector3 ShapeCenter() const { return Vector3::zero; }
    /// True for shapes the contact-added callback must fix (triangle meshes).
    virtual bool needsInternalEdgeFix() const { return false; }
    /// True for shapes that can only be static (triangle meshes stay static beside a Rigidbody).
    virtual bool staticOnly() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    detail::ColliderData* data = nullptr; ///< owned by the PhysicsWorld
};

} // namespace platform
