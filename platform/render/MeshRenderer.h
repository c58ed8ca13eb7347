// MeshRenderer: draws the MeshFilter's mesh of its object with one material per submesh.
#pragma once

#include "platform/render/Renderable.h"

namespace platform {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderable {
public:
    MeshRenderer() = default;
    /// With one shared material in slot 0.
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    /// The mesh's box moved into the world (the box around the transformed box); an empty box at the
    /// object's position without a mesh.
    Bounds bounds() const override;
    void CollectDraws(std::vector<DrawItem>& out, int order) override;

private:
    Mesh* CurrentMesh() const;
};

} // namespace platform
