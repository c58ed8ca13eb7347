// MeshCollider: a static triangle mesh (track, terrain, barriers) with the internal-edge fix, so that
// bodies sliding across the seams between its triangles are not thrown up. Always static.
#pragma once

#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

class btTriangleMesh;
struct btTriangleInfoMap;

namespace platform {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// The triangles in the GameObject's local frame: three indices a, b, c per triangle, its face
    /// normal (b − a) × (c − a). Set before the first physics step.
    void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);
    int triangleCount() const { return int(indices.size() / 3); }

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    bool needsInternalEdgeFix() const override { return true; }
    bool staticOnly() const override { return true; }

private:
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    std::unique_ptr<btTriangleMesh> mesh;        ///< the triangles the shape points into
    std::unique_ptr<btTriangleInfoMap> edgeInfo; ///< internal-edge angles of the shape
};

} // namespace platform
