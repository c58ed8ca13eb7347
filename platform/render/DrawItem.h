// DrawItem: one draw a renderer hands the 3D pass for a camera (internal to platform/render).
#pragma once

#include "platform/math/Matrix4x4.h"

namespace platform {

class Material;
class Mesh;

/// Which vertex program draws the item.
enum class DrawKind {
    Surface,   ///< a mesh with its material's shader
    Trail,     ///< a ribbon: each vertex is a point of the trail, widened towards the camera
    Billboard, ///< particles: each vertex is a particle centre plus its corner offset in view space
};

struct DrawItem {
    const Material* material = nullptr;
    Mesh* mesh = nullptr;
    int submesh = 0;
    Matrix4x4 model = Matrix4x4::identity; ///< local to world
    DrawKind kind = DrawKind::Surface;
    float sortDistance = 0; ///< squared distance from the camera to the renderer's bounds centre
    int order = 0;          ///< the renderer's place in the registry (stable tie break)
};

} // namespace platform
