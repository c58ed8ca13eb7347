// CarMeshBuilder: gathers flat-shaded faces (polygons, lofts, boxes, prisms, solids of revolution) into
// one mesh with a submesh per material slot. Every triangle has its own three vertices and its face
// normal, and is wound to face away from the point given as its inside.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Mesh;
}

class CarMeshBuilder {
public:
    using Ring = std::vector<platform::Vector3>;

    /// A convex polygon (corners in order around it), fanned from its first corner, facing away from
    /// `inside`. Degenerate triangles are dropped.
    void Polygon(const Ring& corners, int slot, const platform::Vector3& inside);
    /// The polygon shrunk by `border` metres on every edge and lifted `lift` metres off its plane, on the
    /// side away from `inside`: glass in a frame, lamps and stripes laid on a face.
    void Panel(const Ring& corners, float border, float lift, int slot, const platform::Vector3& inside);
    /// Rings of equal corner count joined in order: band j (corner j to j + 1, the last band closing the
    /// ring) takes bandSlots[j]; both ends are capped with `capSlot` unless it is negative. Every ring
    /// must be convex; the bands face away from the middle of their two rings.
    void Loft(const std::vector<Ring>& rings, const std::vector<int>& bandSlots, int capSlot);
    /// An axis-aligned box.
    void Box(const platform::Vector3& center, const platform::Vector3& size, int slot);
    /// A `segments`-sided prism of `radius` along `axis` (unit), `length` long around `center`: side in
    /// `sideSlot`, the end towards +axis in `frontSlot`, the other end in `sideSlot`.
    void Prism(const platform::Vector3& center, const platform::Vector3& axis, float radius, float length,
               int segments, int sideSlot, int frontSlot);
    /// A solid of revolution about the x axis: profile points (x, radius) in order, band k between points
    /// k and k + 1 in bandSlots[k], `segments` around; faces look away from the profile's centroid.
    void Revolve(const std::vector<platform::Vector2>& profile, int segments,
                 const std::vector<int>& bandSlots);

    int triangleCount() const;
    /// The mesh of everything gathered so far (slots without faces become empty submeshes).
    std::shared_ptr<platform::Mesh> Build(const std::string& name) const;

    /// The centroid of a set of points.
    static platform::Vector3 Centroid(const Ring& points);

private:
    void Triangle(platform::Vector3 a, platform::Vector3 b, platform::Vector3 c, int slot,
                  const platform::Vector3& inside);

    std::vector<platform::Vector3> positions, normals;
    std::vector<std::vector<std::uint32_t>> submeshes;
};
