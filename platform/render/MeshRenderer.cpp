// MeshRenderer: world bounds and one draw per material slot.
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"

#include <algorithm>

namespace platform {

// Turns the mesh of the object's MeshFilter into a world box and draw items. Both public methods
// look the mesh up on every call, so a swapped mesh counts from the next call, and both handle
// null for a missing filter or mesh. The draw items hold plain pointers, so mesh and material must
// outlive them.
Mesh* MeshRenderer::CurrentMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    const Mesh* mesh = CurrentMesh();
    if (!mesh) return Bounds(m.GetPosition(), Vector3::zero);
    // The box around the transformed box: centre moved, half-size through |M| (per axis).
    const Bounds& local = mesh->bounds();
    Bounds world;
    world.center = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // Absolute values stop opposite signs from cancelling. A quarter turn about Y takes half-sizes
    // (1, 2, 3) to (3, 2, 1).
    for (int row = 0; row < 3; ++row)
        world.extents[row] =
            Mathf::Abs(m(row, 0)) * e.x + Mathf::Abs(m(row, 1)) * e.y + Mathf::Abs(m(row, 2)) * e.z;
    return world;
}

void MeshRenderer::CollectDraws(std::vector<DrawItem>& out, int order) {
    Mesh* mesh = CurrentMesh();
    if (!mesh) return;
    const auto& slots = sharedMaterials();
    // Surplus slots or submeshes are ignored: three materials on two submeshes give at most two
    // draws.
    const int count = std::min(int(slots.size()), mesh->subMeshCount());
    const Matrix4x4& model = transform().localToWorldMatrix();
    for (int i = 0; i < count; ++i) {
        // An empty slot leaves only its own submesh undrawn.
        if (!slots[std::size_t(i)]) continue;
        DrawItem item;
        item.material = slots[std::size_t(i)].get();
        item.mesh = mesh;
        item.submesh = i;
        item.model = model;
        item.order = order;
        out.push_back(item);
    }
}

} // namespace platform
