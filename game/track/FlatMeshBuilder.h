// FlatMeshBuilder: gathers flat-shaded, vertex-coloured faces of the track's meshes (road, terrain,
// barriers, scenery, signs) into one mesh drawn under a white material. Faces are given clockwise as
// seen from their front (the frame is left-handed, so Cross(b - a, c - a) points out of the front).
// ColliderMesh is the shared-corner triangle list a MeshCollider takes.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Mesh;
}

struct ColliderMesh {
    std::vector<platform::Vector3> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const platform::Vector3& v) {
        vertices.push_back(v);
        return std::uint32_t(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A quad wound so that its front faces `outward`.
    void QuadFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                    const platform::Vector3& outward) {
        const platform::Vector3 n =
            platform::Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (platform::Vector3::Dot(n, outward) >= 0)
            Quad(a, b, c, d);
        else
            Quad(a, d, c, b);
    }
    int triangleCount() const { return int(indices.size() / 3); }
};

class FlatMeshBuilder {
public:
    /// One triangle with its own corners and face normal; degenerate ones are dropped.
    void Triangle(const platform::Vector3& a, const platform::Vector3& b, const platform::Vector3& c,
                  platform::Color32 color);
    /// A quad a-b-c-d as two triangles (a, b, c) and (a, c, d). Four shared corners with one normal when
    /// it is planar, two flat triangles otherwise.
    void Quad(const platform::Vector3& a, const platform::Vector3& b, const platform::Vector3& c,
              const platform::Vector3& d, platform::Color32 color);
    /// The quad wound so that its front faces `outward`.
    void QuadFacing(const platform::Vector3& a, const platform::Vector3& b, const platform::Vector3& c,
                    const platform::Vector3& d, const platform::Vector3& outward, platform::Color32 color);
    /// A triangle wound so that its front faces `outward`.
    void TriangleFacing(const platform::Vector3& a, const platform::Vector3& b, const platform::Vector3& c,
                        const platform::Vector3& outward, platform::Color32 color);
    /// The same quad seen from both sides.
    void TwoSidedQuad(const platform::Vector3& a, const platform::Vector3& b, const platform::Vector3& c,
                      const platform::Vector3& d, platform::Color32 front, platform::Color32 back);
    /// A quad with a colour per corner and the given normal (light pools, glows).
    void ShadedQuad(const platform::Vector3 (&corners)[4], const platform::Color32 (&colors)[4],
                    const platform::Vector3& normal);
    /// A box turned by `yaw` radians about the vertical, its bottom centre at `base`; every face but the
    /// bottom.
    void Box(const platform::Vector3& base, float yaw, float width, float height, float depth,
             platform::Color32 color);
    /// A `sides`-sided cone (or frustum when topRadius > 0) standing on `base`, turned by `yaw`.
    void Cone(const platform::Vector3& base, float yaw, int sides, float radius, float topRadius,
              float height, platform::Color32 color, float shadeSpread = 0.08f);

    int triangleCount() const { return int(indices.size() / 3); }
    bool empty() const { return indices.empty(); }
    /// The mesh of everything gathered; the builder is emptied.
    std::shared_ptr<platform::Mesh> Build(const std::string& name);

private:
    std::vector<platform::Vector3> positions, normals;
    std::vector<platform::Color32> colors;
    std::vector<std::uint32_t> indices;
};

/// `c` brightened or darkened by `factor` (alpha kept).
platform::Color32 Shade(platform::Color32 c, float factor);
/// Linear blend of two colours.
platform::Color32 Mix(platform::Color32 a, platform::Color32 b, float t);
