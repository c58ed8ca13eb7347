// BoxCollider: a Bullet box of half the size.
#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletConvert.h"

#include <btBulletCollisionCommon.h>
#include <cmath>

namespace platform {

BoxCollider::~BoxCollider() = default;

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) {
    const Vector3 half = Vector3::Scale(size, scale) * 0.5f;
    auto box =
        std::make_unique<btBoxShape>(btVector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    box->setMargin(0.01f); // Bullet's 0.04 would round a small car's corners and lift it visibly
    return box;
}

} // namespace platform
