/*
 * Makes two meshes from one height field: coloured triangles sorted into road chunks, and a bare
 * indexed mesh for collision. Both split the used cells along the same 00-11 diagonal that
 * TerrainField::Height samples, so changing the split in one place would part what is seen from
 * what is hit.
 */
#include "game/track/TerrainMesh.h"

#include "game/track/LandPalette.h"
#include "game/track/ScatterRandom.h"
#include "game/track/TerrainField.h"

#include <cmath>

using platform::Color32;
using platform::Vector3;

namespace {

Color32 GroundColor(const Vector3& a, const Vector3& b, const Vector3& c, int land, const LandPalette& p,
                    float jitter) {
    // Relies on the corner order Build passes, which makes n.y positive; reversed corners would
    // paint level ground as rock.
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    const float up = n.y, y = (a.y + b.y + c.y) / 3;
    Color32 ground = Mix(p.groundLow, p.groundHigh, 0.5f + 0.5f * std::sin(a.x * 0.05f + a.z * 0.031f));
    if (land == 1) {
        // Canyon strata: bands of rock every few units of height.
        const float band = std::fmod(std::fabs(y) * 0.31f, 1.0f);
        // Rises and falls once per 1/0.31, about 3.2 units, without a jump: height 1 gives band
        // 0.31 and mix 0.62, height 2.5 gives 0.775 and 0.45.
        ground = Mix(p.groundLow, p.groundDry, band < 0.5f ? band * 2 : 2 - band * 2);
    }
    Color32 color = ground;
    if (up < 0.62f)
        color = Mix(p.rock, p.rockDark, 0.5f + jitter * 2);
    else if (up < 0.8f)
        color = Mix(land == 1 ? p.rock : p.groundDry, ground, (up - 0.62f) / 0.18f);
    return Shade(color, 1 + 0.06f * (jitter * 2 - 0.5f));
}

} // namespace

namespace TerrainMesh {

void Build(const TerrainField& field, const std::vector<TrackChunk>& chunks, int land,
           const LandPalette& palette, std::vector<FlatMeshBuilder>& perChunk) {
    for (int j = 0; j < field.rows(); ++j)
        for (int i = 0; i < field.columns(); ++i) {
            // Unused cells have sample -1 and may have corners at minus infinity, so they are
            // skipped before either is read.
            if (!field.CellUsed(i, j)) continue;
            FlatMeshBuilder& out =
                perChunk[std::size_t(TrackChunks::ChunkOf(chunks, field.CellSample(i, j)))];
            const Vector3 v00 = field.Vertex(i, j), v01 = field.Vertex(i, j + 1),
                          v11 = field.Vertex(i + 1, j + 1), v10 = field.Vertex(i + 1, j);
            const float j0 = ScatterRandom::Hash01(3, i, j) * 0.5f,
                        j1 = ScatterRandom::Hash01(5, i, j) * 0.5f;
            out.Triangle(v00, v01, v11, GroundColor(v00, v01, v11, land, palette, j0));
            out.Triangle(v00, v11, v10, GroundColor(v00, v11, v10, land, palette, j1));
        }
}

ColliderMesh Collider(const TerrainField& field) {
    ColliderMesh mesh;
    const int vc = field.columns() + 1;
    std::vector<std::uint32_t> index(std::size_t(vc * (field.rows() + 1)), ~0u);
    const auto corner = [&](int i, int j) {
        std::uint32_t& k = index[std::size_t(j * vc + i)];
        // Added on first use and shared afterwards, so corners that touch no used cell stay out of
        // the mesh.
        if (k == ~0u) k = mesh.Add(field.Vertex(i, j));
        return k;
    };
    for (int j = 0; j < field.rows(); ++j)
        for (int i = 0; i < field.columns(); ++i) {
            if (!field.CellUsed(i, j)) continue;
            const std::uint32_t a = corner(i, j), b = corner(i, j + 1), c = corner(i + 1, j + 1),
                                d = corner(i + 1, j);
            mesh.Triangle(a, b, c);
            mesh.Triangle(a, c, d);
        }
    return mesh;
}

} // namespace TerrainMesh
