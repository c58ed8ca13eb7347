// MeshCollider: a BVH triangle mesh with internal-edge angles for the contact fix.
#include "platform/physics/MeshCollider.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>
#include <cassert>

namespace platform {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() {
    // Leave the world before the triangles the shape points into go away.
    if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Remove(*this);
}

void MeshCollider::SetMesh(std::vector<Vector3> v, std::vector<std::uint32_t> i) {
    assert(i.size() % 3 == 0);
    vertices = std::move(v);
    indices = std::move(i);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) {
    mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        assert(indices[k] < vertices.size() && indices[k + 1] < vertices.size() &&
               indices[k + 2] < vertices.size());
        mesh->addTriangle(detail::ToBt(Vector3::Scale(vertices[indices[k]], scale)),
                          detail::ToBt(Vector3::Scale(vertices[indices[k + 1]], scale)),
                          detail::ToBt(Vector3::Scale(vertices[indices[k + 2]], scale)));
    }
    if (mesh->getNumTriangles() == 0) {
        // Bullet cannot build a tree of nothing: an empty mesh is a shape nothing touches.
        return std::make_unique<btEmptyShape>();
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), edgeInfo.get()); // also hands the map to the shape
    return shape;
}

} // namespace platform
