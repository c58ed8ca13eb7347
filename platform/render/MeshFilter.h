// MeshFilter: the mesh an object shows; its MeshRenderer draws it.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace platform {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

    /// Shared with every filter showing the same mesh; null draws nothing.
    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace platform
