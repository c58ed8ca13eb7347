// MeshPrimitives: simple shapes built in code (test scenes, placeholders, content generators), each
// centred on its local origin with outward normals and uvs.
#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace platform {

struct MeshPrimitives {
    /// An axis-aligned cube of edge `size`; 24 vertices so every face has its own normal and uvs.
    static std::shared_ptr<Mesh> Cube(float size = 1);
    /// A flat grid in the XZ plane facing +Y, `width` along X and `depth` along Z, split into
    /// segments x segments squares (>= 1).
    static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10, int segments = 1);
    /// A unit quad in the XY plane facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    /// A UV sphere: `segments` around (>= 3) and `rings` from pole to pole (>= 2).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// A capped cylinder along Y from -height/2 to +height/2.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
};

} // namespace platform
