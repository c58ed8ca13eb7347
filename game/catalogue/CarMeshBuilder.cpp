// CarMeshBuilder: face winding, panel insets, lofts and solids of revolution.
#include "game/catalogue/CarMeshBuilder.h"

#include "platform/render/Mesh.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <numbers>

using platform::Vector2;
using platform::Vector3;

// An empty set gives zero instead of a division by zero.
Vector3 CarMeshBuilder::Centroid(const Ring& points) {
    Vector3 sum = Vector3::zero;
    for (const Vector3& p : points)
        sum += p;
    return points.empty() ? sum : sum / float(points.size());
}

// The other shape methods all end here. The corners come by value, so they can be swapped without
// touching the caller's ring.
void CarMeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, int slot, const Vector3& inside) {
    Vector3 normal = Vector3::Cross(b - a, c - a);
    const float area2 = normal.magnitude();
    // The cross product's length is twice the area. Dropping slivers also keeps the division below
    // away from zero: legs of 0.0001 and 0.0001 give 1e-8 and are skipped.
    if (area2 < 1e-7f) return;
    normal = normal / area2;
    // The front is the side Cross(b - a, c - a) points to: turn it away from the inside.
    if (Vector3::Dot(normal, (a + b + c) / 3.0f - inside) < 0) {
        // Swapping two corners reverses the winding, so the normal is negated to keep matching it.
        std::swap(b, c);
        normal = -normal;
    }
    assert(slot >= 0);
    // A first face in slot 3 creates lists 0 to 3, so a list's index stays equal to its slot.
    if (int(submeshes.size()) <= slot) submeshes.resize(std::size_t(slot) + 1);
    auto& indices = submeshes[std::size_t(slot)];
    for (const Vector3& p : {a, b, c}) {
        // The index is taken before the push, so it names the vertex about to be added.
        indices.push_back(std::uint32_t(positions.size()));
        positions.push_back(p);
        normals.push_back(normal);
    }
}

void CarMeshBuilder::Polygon(const Ring& corners, int slot, const Vector3& inside) {
    // Four corners give the triangles 0-1-2 and 0-2-3; fewer than three give none.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        Triangle(corners[0], corners[i], corners[i + 1], slot, inside);
}

void CarMeshBuilder::Panel(const Ring& corners, float border, float lift, int slot, const Vector3& inside) {
    const std::size_t n = corners.size();
    if (n < 3) return;
    const Vector3 middle = Centroid(corners);
    // The plane's normal from the largest fan triangle, turned away from the inside.
    Vector3 normal = Vector3::zero;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Vector3 c = Vector3::Cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
        // Taking the largest triangle avoids a near-zero normal when the first corners lie almost
        // in a line.
        if (c.sqrMagnitude() > normal.sqrMagnitude()) normal = c;
    }
    if (normal.sqrMagnitude() < 1e-12f) return;
    normal = normal.normalized();
    if (Vector3::Dot(normal, middle - inside) < 0) normal = -normal;

    // Each corner moves in by `border` from both of its edges: along (a + b) / (1 + a.b) for the
    // edges' inward unit normals a and b.
    auto inward = [&](const Vector3& p, const Vector3& q) {
        // The cross product lies in the plane at right angles to the edge. The next line turns it
        // towards the middle, so either corner order works.
        Vector3 d = Vector3::Cross(normal, q - p).normalized();
        if (Vector3::Dot(d, middle - (p + q) * 0.5f) < 0) d = -d;
        return d;
    };
    Ring inset(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& prev = corners[(i + n - 1) % n];
        const Vector3& here = corners[i];
        const Vector3& next = corners[(i + 1) % n];
        const Vector3 a = inward(prev, here), b = inward(here, next);
        // At a square corner a.b is 0, so a border of 0.05 moves the corner 0.05 along both
        // normals. On a straight run a equals b and the shift is 2a x 0.05 / 2, again 0.05. A
        // border too wide for the polygon would push corners past each other.
        inset[i] = here + (a + b) * (border / (1 + Vector3::Dot(a, b))) + normal * lift;
    }
    // The normal already faces outwards, so a point one unit behind the middle makes Triangle
    // choose the same side.
    Polygon(inset, slot, middle - normal);
}

void CarMeshBuilder::Loft(const std::vector<Ring>& rings, const std::vector<int>& bandSlots, int capSlot) {
    if (rings.size() < 2) return;
    const std::size_t n = rings.front().size();
    assert(bandSlots.size() == n);
    Ring all;
    for (const Ring& ring : rings) {
        assert(ring.size() == n);
        all.insert(all.end(), ring.begin(), ring.end());
    }
    // Serves the caps only: a cap's own centroid lies in its plane and could not tell front from
    // back.
    const Vector3 middle = Centroid(all);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const Ring& a = rings[r];
        const Ring& b = rings[r + 1];
        // Taken per pair of rings so that a curved loft, such as an arch, still faces its inner
        // bands the right way.
        const Vector3 inside = (Centroid(a) + Centroid(b)) * 0.5f;
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (j + 1) % n;
            // Each four-sided patch is split along a[j] to b[k], and each half gets its own
            // normal, so the patch need not be flat.
            Triangle(a[j], a[k], b[k], bandSlots[j], inside);
            Triangle(a[j], b[k], b[j], bandSlots[j], inside);
        }
    }
    if (capSlot >= 0) {
        Polygon(rings.front(), capSlot, middle);
        Polygon(rings.back(), capSlot, middle);
    }
}

void CarMeshBuilder::Box(const Vector3& center, const Vector3& size, int slot) {
    const Vector3 h = size * 0.5f;
    auto ring = [&](float z) {
        return Ring{center + Vector3{-h.x, -h.y, z}, center + Vector3{-h.x, h.y, z},
                    center + Vector3{h.x, h.y, z}, center + Vector3{h.x, -h.y, z}};
    };
    // Two rings of four corners make four sides and two caps, 12 triangles for a box with no zero
    // dimension.
    Loft({ring(-h.z), ring(h.z)}, {slot, slot, slot, slot}, slot);
}

void CarMeshBuilder::Prism(const Vector3& center, const Vector3& axis, float radius, float length,
                           int segments, int sideSlot, int frontSlot) {
    // Any two directions across the axis.
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::up : Vector3::right;
    // The helper changes for a nearly vertical axis because crossing two almost parallel
    // directions leaves too little length to normalise.
    const Vector3 u = Vector3::Cross(axis, helper).normalized();
    const Vector3 v = Vector3::Cross(axis, u).normalized();
    Ring back, front;
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * float(i) / float(segments);
        const Vector3 offset = (u * std::cos(angle) + v * std::sin(angle)) * radius;
        back.push_back(center - axis * (0.5f * length) + offset);
        front.push_back(center + axis * (0.5f * length) + offset);
    }
    // Loft would give both caps one slot, so its capping is turned off and the ends are added
    // separately.
    Loft({back, front}, std::vector<int>(std::size_t(segments), sideSlot), -1);
    Polygon(back, sideSlot, center);
    Polygon(front, frontSlot, center);
}

void CarMeshBuilder::Revolve(const std::vector<Vector2>& profile, int segments,
                             const std::vector<int>& bandSlots) {
    assert(bandSlots.size() + 1 == profile.size());
    Vector2 middle{0, 0};
    for (const Vector2& p : profile)
        middle = middle + p;
    middle = middle / float(profile.size());
    auto at = [](const Vector2& p, float angle) {
        return Vector3{p.x, p.y * std::cos(angle), p.y * std::sin(angle)};
    };
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * float(i) / float(segments);
        const float a1 = 2 * std::numbers::pi_v<float> * float(i + 1) / float(segments);
        // This point lies within the section, not on the x axis, so bands on the inner side of a
        // ring can face the axis.
        const Vector3 inside = at(middle, 0.5f * (a0 + a1));
        for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
            const Vector3 p = at(profile[k], a0), q = at(profile[k + 1], a0);
            const Vector3 r = at(profile[k + 1], a1), s = at(profile[k], a1);
            // Where a profile point has radius 0, two corners coincide and Triangle drops the
            // empty half.
            Triangle(p, q, r, bandSlots[k], inside);
            Triangle(p, r, s, bandSlots[k], inside);
        }
    }
}

int CarMeshBuilder::triangleCount() const {
    return int(positions.size() / 3);
}

// Gathered data is only read, so more faces can be added afterwards and built again.
std::shared_ptr<platform::Mesh> CarMeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<platform::Mesh>(name);
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    for (std::size_t i = 0; i < submeshes.size(); ++i)
        mesh->SetTriangles(submeshes[i], int(i));
    return mesh;
}
