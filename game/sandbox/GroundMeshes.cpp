// GroundMeshes: quads with their own corners, so every band and cell keeps a flat colour.
#include "game/sandbox/GroundMeshes.h"

#include "game/sandbox/RoadLoop.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"

#include <cmath>

using platform::Color32;
using platform::Mesh;
using platform::Vector3;

namespace {

/// Vertices, normals, colours and triangles growing together.
struct Builder {
    std::vector<Vector3> vertices, normals;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> indices;

    /// A quad a-b-c-d, its front towards `normal` when a, b, c run clockwise seen from there.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& normal,
              Color32 color) {
        const auto base = std::uint32_t(vertices.size());
        for (const Vector3& v : {a, b, c, d}) {
            vertices.push_back(v);
            normals.push_back(normal);
            colors.push_back(color);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
    }
    /// A flat quad on the ground seen from above: `left0` and `right0` across the start, then the end.
    void Flat(const Vector3& left0, const Vector3& right0, const Vector3& left1, const Vector3& right1,
              Color32 color) {
        Quad(left0, left1, right1, right0, Vector3::up, color);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetColors(std::move(colors));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

/// A stable small variation in -1..1 for a pair of integers (the same ground on every run).
float Jitter(int a, int b) {
    std::uint32_t h = std::uint32_t(a) * 73856093u ^ std::uint32_t(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffff) / 32767.5f - 1;
}

Color32 Shade(Color32 c, float factor) {
    const auto scale = [factor](std::uint8_t v) {
        return std::uint8_t(platform::Mathf::Clamp(float(v) * factor, 0.0f, 255.0f));
    };
    return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

constexpr Color32 grassLight{88, 140, 62}, grassDark{76, 124, 54};
constexpr Color32 asphalt{62, 64, 70}, lineWhite{232, 232, 226}, kerbRed{196, 38, 30},
    kerbWhite{236, 236, 230};
constexpr Color32 chequerDark{24, 24, 26};

} // namespace

namespace GroundMeshes {

Grid GroundGrid(const Vector3& centre, int cells, float cellSize) {
    Grid grid;
    const float half = float(cells) * cellSize / 2;
    const int side = cells + 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            grid.vertices.push_back(
                {centre.x - half + float(i) * cellSize, 0, centre.z - half + float(j) * cellSize});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto a = std::uint32_t(j * side + i), b = a + std::uint32_t(side), c = a + 1, d = b + 1;
            // a, then one cell along +z, then along +x: (b - a) x (c - a) points up.
            for (std::uint32_t k : {a, b, c, c, b, d})
                grid.indices.push_back(k);
        }
    return grid;
}

std::shared_ptr<Mesh> Grass(const Vector3& centre, int cells, float cellSize) {
    Builder b;
    const float half = float(cells) * cellSize / 2;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const float x0 = centre.x - half + float(i) * cellSize,
                        z0 = centre.z - half + float(j) * cellSize;
            const float x1 = x0 + cellSize, z1 = z0 + cellSize;
            // Stripes two cells wide along z, as a mower leaves them, each cell a touch different.
            const Color32 base = (i / 2) % 2 ? grassLight : grassDark;
            b.Flat({x0, 0, z0}, {x1, 0, z0}, {x0, 0, z1}, {x1, 0, z1},
                   Shade(base, 1 + 0.035f * Jitter(i, j)));
        }
    return b.Finish("Grass");
}

std::shared_ptr<Mesh> Road(const RoadLoop& road, float lift) {
    Builder b;
    constexpr float step = 0.5f;       // units of centre line per strip
    constexpr float line = 0.16f;      // edge line width
    constexpr float dash = 0.09f;      // half the centre line's width
    constexpr float kerb = 0.7f;       // kerb width outside the edge
    constexpr float kerbBlock = 1.0f;  // length of one kerb colour
    constexpr float dashLength = 3.0f; // a dash and a gap each
    const float w = RoadLoop::halfWidth;
    // Bands across the road from its left edge to its right: offsets to the right of the centre line.
    struct Band {
        float from, to;
    };
    const Band bands[] = {
        {-w, -w + line}, {-w + line, -dash}, {-dash, dash}, {dash, w - line}, {w - line, w}};
    const int strips = int(std::ceil(road.Length() / step));
    for (int k = 0; k < strips; ++k) {
        const float s0 = float(k) * step, s1 = std::fmin(float(k + 1) * step, road.Length());
        const RoadPose p0 = road.At(s0), p1 = road.At(s1);
        const auto at = [&](const RoadPose& p, float offset) {
            return p.position + p.Right() * offset + Vector3{0, lift, 0};
        };
        const float tone = 1 + 0.04f * Jitter(k, 7);
        for (std::size_t i = 0; i < std::size(bands); ++i) {
            Color32 color = Shade(asphalt, tone);
            if (i == 0 || i == 4) color = lineWhite;
            if (i == 2 && std::fmod(s0, 2 * dashLength) < dashLength) color = lineWhite;
            b.Flat(at(p0, bands[i].from), at(p0, bands[i].to), at(p1, bands[i].from), at(p1, bands[i].to),
                   color);
        }
        if (p0.curvature != 0) { // kerbs on both sides through the bends
            const Color32 color = int(std::floor(s0 / kerbBlock)) % 2 ? kerbRed : kerbWhite;
            b.Flat(at(p0, -w - kerb), at(p0, -w), at(p1, -w - kerb), at(p1, -w), color);
            b.Flat(at(p0, w), at(p0, w + kerb), at(p1, w), at(p1, w + kerb), color);
        }
    }
    return b.Finish("Road");
}

std::shared_ptr<Mesh> StartLine(const RoadLoop& road, float distance, float lift) {
    Builder b;
    constexpr int across = 10, along = 2;
    const float w = RoadLoop::halfWidth, square = 2 * w / float(across);
    for (int j = 0; j < along; ++j) {
        const RoadPose p0 = road.At(distance + float(j) * square),
                       p1 = road.At(distance + float(j + 1) * square);
        for (int i = 0; i < across; ++i) {
            const float a = -w + float(i) * square, c = a + square;
            const auto at = [&](const RoadPose& p, float offset) {
                return p.position + p.Right() * offset + Vector3{0, lift, 0};
            };
            b.Flat(at(p0, a), at(p0, c), at(p1, a), at(p1, c), (i + j) % 2 ? chequerDark : lineWhite);
        }
    }
    return b.Finish("StartLine");
}

std::shared_ptr<Mesh> Cone(float height, float baseRadius) {
    Builder b;
    constexpr Color32 orange{255, 106, 20}, white{240, 240, 236}, base{40, 40, 44};
    constexpr int segments = 12;
    const float plate = baseRadius * 1.25f, plateHeight = 0.03f, top = baseRadius * 0.18f;
    // The square base plate's top.
    b.Flat({-plate, plateHeight, -plate}, {plate, plateHeight, -plate}, {-plate, plateHeight, plate},
           {plate, plateHeight, plate}, base);
    // The body in three rings: orange, a white band, orange again.
    const float levels[] = {plateHeight, height * 0.42f, height * 0.66f, height};
    const Color32 colors[] = {orange, white, orange};
    const float slope = (baseRadius - top) / (height - plateHeight);
    for (int ring = 0; ring < 3; ++ring) {
        const float y0 = levels[ring], y1 = levels[ring + 1];
        const float r0 = baseRadius - slope * (y0 - plateHeight),
                    r1 = baseRadius - slope * (y1 - plateHeight);
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2 * platform::Mathf::PI * float(i) / segments;
            const float a1 = 2 * platform::Mathf::PI * float(i + 1) / segments, am = (a0 + a1) / 2;
            const Vector3 normal = Vector3{std::sin(am), slope, std::cos(am)}.normalized();
            const auto p = [](float r, float a, float y) {
                return Vector3{r * std::sin(a), y, r * std::cos(a)};
            };
            // Seen from outside, bottom a0 -> bottom a1 -> top a1 runs clockwise.
            b.Quad(p(r0, a0, y0), p(r0, a1, y0), p(r1, a1, y1), p(r1, a0, y1), normal, colors[ring]);
        }
    }
    return b.Finish("Cone");
}

} // namespace GroundMeshes
