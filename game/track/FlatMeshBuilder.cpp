/*
 * Gathers faces as parallel position, normal and colour arrays plus an index list, then hands the
 * lot to one mesh. Every face brings its own corners, which keeps edges hard because no normal is
 * shared between faces. The shapes and facing variants reduce to Triangle and Quad, whose corner
 * order decides both the visible side and the normal; ShadedQuad takes its normal from the caller
 * instead. Build empties the arrays, so a builder can be filled again afterwards.
 */
#include "game/track/FlatMeshBuilder.h"

#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

#include <cmath>

using platform::Color32;
using platform::Vector3;

void FlatMeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, Color32 color) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    const float length = n.magnitude();
    // Corners in a line or on one spot give no direction to divide by, so nothing is added and the
    // triangle count can fall short of the calls made.
    if (length < 1e-9f) return;
    n = n / length;
    const auto base = std::uint32_t(positions.size());
    for (const Vector3& v : {a, b, c}) {
        positions.push_back(v);
        normals.push_back(n);
        colors.push_back(color);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void FlatMeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                           Color32 color) {
    Vector3 n1 = Vector3::Cross(b - a, c - a), n2 = Vector3::Cross(c - a, d - a);
    const float l1 = n1.magnitude(), l2 = n2.magnitude();
    // The dot product is the cosine of the fold between the halves; 0.9995 is about 1.8 degrees,
    // up to which one normal serves both. A quad with one collapsed half also takes the split
    // path, where Triangle drops that half and keeps the other.
    if (l1 < 1e-9f || l2 < 1e-9f || Vector3::Dot(n1 / l1, n2 / l2) < 0.9995f) {
        Triangle(a, b, c, color);
        Triangle(a, c, d, color);
        return;
    }
    const Vector3 n = (n1 + n2).normalized();
    const auto base = std::uint32_t(positions.size());
    for (const Vector3& v : {a, b, c, d}) {
        positions.push_back(v);
        normals.push_back(n);
        colors.push_back(color);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void FlatMeshBuilder::QuadFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                 const Vector3& outward, Color32 color) {
    // The unnormalised normals add up weighted by area, so a collapsed half does not spoil the
    // test. Turning the order to a, d, c, b keeps the a-c diagonal, and with it the surface of a
    // bent quad.
    const Vector3 n = Vector3::Cross(b - a, c - a) + Vector3::Cross(c - a, d - a);
    if (Vector3::Dot(n, outward) >= 0)
        Quad(a, b, c, d, color);
    else
        Quad(a, d, c, b, color);
}

void FlatMeshBuilder::TriangleFacing(const Vector3& a, const Vector3& b, const Vector3& c,
                                     const Vector3& outward, Color32 color) {
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) >= 0)
        Triangle(a, b, c, color);
    else
        Triangle(a, c, b, color);
}

void FlatMeshBuilder::TwoSidedQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                   Color32 front, Color32 back) {
    Quad(a, b, c, d, front);
    Quad(a, d, c, b, back);
}

void FlatMeshBuilder::ShadedQuad(const Vector3 (&corners)[4], const Color32 (&shades)[4],
                                 const Vector3& normal) {
    const auto base = std::uint32_t(positions.size());
    for (int i = 0; i < 4; ++i) {
        positions.push_back(corners[i]);
        normals.push_back(normal);
        colors.push_back(shades[i]);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void FlatMeshBuilder::Box(const Vector3& base, float yaw, float width, float height, float depth,
                          Color32 color) {
    // Half-extents: at yaw 0 r points along +X and f along +Z, and a quarter turn takes f to +X.
    const Vector3 r{std::cos(yaw) * width / 2, 0, -std::sin(yaw) * width / 2};
    const Vector3 f{std::sin(yaw) * depth / 2, 0, std::cos(yaw) * depth / 2};
    const Vector3 up{0, height, 0};
    // Corners of the bottom: back-left, back-right, front-right, front-left.
    const Vector3 p[4] = {base - r - f, base + r - f, base + r + f, base - r + f};
    for (int i = 0; i < 4; ++i) {
        const Vector3 &a = p[i], &b = p[(i + 1) % 4];
        // Seen from outside: bottom a, top a, top b, bottom b runs clockwise.
        Quad(b, b + up, a + up, a, color);
    }
    Quad(p[0] + up, p[3] + up, p[2] + up, p[1] + up, Shade(color, 1.06f));
}

void FlatMeshBuilder::Cone(const Vector3& base, float yaw, int sides, float radius, float topRadius,
                           float height, Color32 color, float shadeSpread) {
    const Vector3 top = base + Vector3{0, height, 0};
    for (int i = 0; i < sides; ++i) {
        const float a0 = yaw + 2 * platform::Mathf::PI * float(i) / float(sides);
        const float a1 = yaw + 2 * platform::Mathf::PI * float(i + 1) / float(sides);
        const Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        const Color32 c = Shade(color, 1 + shadeSpread * std::sin(float(i) * 2.1f));
        // A point at the top needs one triangle per side, a frustum a quad. Neither end is capped.
        if (topRadius <= 0)
            Triangle(base + d0 * radius, top, base + d1 * radius, c);
        else
            Quad(base + d0 * radius, top + d0 * topRadius, top + d1 * topRadius, base + d1 * radius, c);
    }
}

std::shared_ptr<platform::Mesh> FlatMeshBuilder::Build(const std::string& name) {
    auto mesh = std::make_shared<platform::Mesh>(name);
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    // Moved-from vectors are valid but unspecified, so clearing is what guarantees an empty
    // builder.
    positions.clear(), normals.clear(), colors.clear(), indices.clear();
    return mesh;
}

Color32 Shade(Color32 c, float factor) {
    const auto scale = [factor](std::uint8_t v) {
        // Clamped before the cast, since a float beyond 255 does not fit a byte: 246 * 1.06 =
        // 260.8 becomes 255.
        return std::uint8_t(platform::Mathf::Clamp(float(v) * factor, 0.0f, 255.0f));
    };
    return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

Color32 Mix(Color32 a, Color32 b, float t) {
    // Held to 0..1, so each channel stays between its two ends and fits a byte; alpha is blended
    // too, unlike in Shade.
    t = platform::Mathf::Clamp01(t);
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return std::uint8_t(float(x) + (float(y) - float(x)) * t);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}
