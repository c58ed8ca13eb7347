// MeshPrimitives: vertex and index generation of the simple shapes.
#include "platform/render/MeshPrimitives.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cassert>

namespace platform {
namespace {
// Builds the vertices and triangles of simple shapes in main memory. Each shape fills a Builder of
// its own: Add appends vertices and returns their indices, Triangle and Quad join vertices already
// added, and Finish moves the arrays into a new one-submesh Mesh. The winding is worked out from
// the normals, so shapes can list corners in either direction as long as the normals point
// outwards. Finish leaves the Builder emptied, so it is the last call.
struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    // The three arrays grow together, so one index serves all of them. Vertices are only appended,
    // which keeps earlier indices valid.
    std::uint32_t Add(const Vector3& p, const Vector3& n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return std::uint32_t(positions.size() - 1);
    }
    /// A triangle with its front towards its vertices' normals (swapped when given the other way).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // For example, (-5,0,-5), (5,0,-5), (5,0,5) with up normals gives the cross product
        // (0,-100,0). Its dot product with the normals is negative, so the last two corners are
        // swapped and the front faces up.
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (Vector3::Dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    /// A grid quad a b c d (any winding; the normals decide the front).
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The quad is split along a-c, so the corners must follow its outline. A crossed order
        // would make the two triangles overlap.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        // Positions go in before the triangles, because SetTriangles refuses indices past the
        // vertices the mesh already has.
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};
} // namespace

std::shared_ptr<Mesh> MeshPrimitives::Cube(float size) {
    Builder b;
    const float h = size * 0.5f;
    const Vector3 normals[6] = {Vector3::right, Vector3::left,    Vector3::up,
                                Vector3::down,  Vector3::forward, Vector3::back};
    for (const Vector3& n : normals) {
        // Seen from outside: `up` on the face and `right` = Cross(n, up) (left-handed).
        const Vector3 up = (n == Vector3::up || n == Vector3::down) ? Vector3::forward : Vector3::up;
        // The top and bottom faces take forward as their up: with Vector3::up the cross product
        // would be zero and the face would collapse to a line. For the +X face, right comes out as
        // +Z.
        const Vector3 right = Vector3::Cross(n, up);
        const Vector3 c = n * h;
        std::uint32_t i0 = b.Add(c - right * h - up * h, n, {0, 0});
        std::uint32_t i1 = b.Add(c - right * h + up * h, n, {0, 1});
        std::uint32_t i2 = b.Add(c + right * h + up * h, n, {1, 1});
        std::uint32_t i3 = b.Add(c + right * h - up * h, n, {1, 0});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Finish("Cube");
}

// Neighbouring squares share vertices: 2 segments give 3 x 3 = 9 vertices and 8 triangles. Rows
// run along X and follow one another along Z.
std::shared_ptr<Mesh> MeshPrimitives::Plane(float width, float depth, int segments) {
    assert(segments >= 1);
    Builder b;
    const int n = segments;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float u = float(x) / float(n), v = float(z) / float(n);
            b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up, {u, v});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 vertices. With n = 2, the square at x = 1, z = 1 starts at vertex
            // 4 and joins 4, 5, 8 and 7.
            std::uint32_t i = std::uint32_t(z * (n + 1) + x);
            b.Quad(i, i + 1, i + std::uint32_t(n) + 2, i + std::uint32_t(n) + 1);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(float width, float height) {
    Builder b;
    const float w = width * 0.5f, h = height * 0.5f;
    std::uint32_t i0 = b.Add({-w, -h, 0}, Vector3::back, {0, 0});
    std::uint32_t i1 = b.Add({-w, h, 0}, Vector3::back, {0, 1});
    std::uint32_t i2 = b.Add({w, h, 0}, Vector3::back, {1, 1});
    std::uint32_t i3 = b.Add({w, -h, 0}, Vector3::back, {1, 0});
    b.Quad(i0, i1, i2, i3);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments, int rings) {
    assert(segments >= 3 && rings >= 2);
    Builder b;
    // Rows run from the north pole down. Each one repeats its first point at the end with u = 1;
    // without that the last column of squares would run the texture backwards from near 1 to 0.
    // The default 24 x 16 sphere has 25 x 17 = 425 vertices.
    for (int r = 0; r <= rings; ++r) {
        float theta = Mathf::PI * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * Mathf::PI * float(s) / float(segments);
            // This vector has length 1, so it serves as the normal and, scaled by the radius, as
            // the position.
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            b.Add(n * radius, n, {float(s) / float(segments), 1 - float(r) / float(rings)});
        }
    }
    const std::uint32_t row = std::uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t i = std::uint32_t(r) * row + std::uint32_t(s);
            // In a pole row all vertices lie at one point, so one triangle of each square there
            // has no area and is left out. That leaves 720 triangles for 24 x 16.
            if (r > 0) b.Triangle(i, i + 1, i + row + 1);           // not at the north pole
            if (r < rings - 1) b.Triangle(i, i + row + 1, i + row); // not at the south pole
        }
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
    assert(segments >= 3);
    Builder b;
    const float h = height * 0.5f;
    // The wall stores bottom and top vertices in pairs, so column s starts at index 2s. The extra
    // last column closes the texture seam.
    for (int s = 0; s <= segments; ++s) {
        float phi = 2 * Mathf::PI * float(s) / float(segments);
        Vector3 n(std::cos(phi), 0, std::sin(phi));
        float u = float(s) / float(segments);
        b.Add(n * radius + Vector3(0, -h, 0), n, {u, 0});
        b.Add(n * radius + Vector3(0, h, 0), n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t i = std::uint32_t(s) * 2;
        b.Quad(i, i + 1, i + 3, i + 2);
    }
    // The caps need vertices of their own, because their normals point along Y while the wall's
    // point outwards. Both caps list the rim in the same direction, and Triangle turns the winding
    // where needed.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n(0, side, 0);
        std::uint32_t centre = b.Add({0, side * h, 0}, n, {0.5f, 0.5f});
        std::uint32_t first = std::uint32_t(b.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * Mathf::PI * float(s) / float(segments);
            b.Add({std::cos(phi) * radius, side * h, std::sin(phi) * radius}, n,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int s = 0; s < segments; ++s)
            b.Triangle(centre, first + std::uint32_t(s), first + std::uint32_t(s) + 1);
    }
    return b.Finish("Cylinder");
}

} // namespace platform
