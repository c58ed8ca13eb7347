// BoxCollider: a box of `size` around `center`, both in the GameObject's local frame (scaled by it).
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    ~BoxCollider() override;
    Vector3 size = Vector3::one;
    Vector3 center = Vector3::zero;

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    Vector3 ShapeCenter() const override { return center; }
};

} // namespace platform
