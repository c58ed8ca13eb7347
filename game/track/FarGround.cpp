/*
 * Lays a coarse grid over the terrain field's box widened by margin, samples the natural height
 * once per corner, and turns each cell far enough from the road into two coloured triangles.
 * Heights come first so that neighbouring cells read the same corner values and meet without
 * cracks. The triangles are sorted into square tiles as they are made, and only tiles that
 * received some are returned.
 */
#include "game/track/FarGround.h"

#include "game/track/LandPalette.h"
#include "game/track/ScatterRandom.h"
#include "game/track/TerrainField.h"
#include "game/track/TrackLine.h"

#include <cmath>

using platform::Color32;
using platform::Vector3;

namespace FarGround {

std::vector<FlatMeshBuilder> Build(const TerrainField& field, const SampleGrid& road, int land,
                                   const LandPalette& palette) {
    std::vector<FlatMeshBuilder> tiles;
    float minX, minZ, maxX, maxZ;
    field.GridBox(minX, minZ, maxX, maxZ);
    minX -= margin, minZ -= margin, maxX += margin, maxZ += margin;
    const int cols = int(std::ceil((maxX - minX) / cell)), rows = int(std::ceil((maxZ - minZ) / cell));
    // Rounded up, so a partly filled last tile still gets a builder: 17 columns of cells make (17
    // + 7) / 8 = 3 tiles.
    const int tileCols = (cols + tileCells - 1) / tileCells, tileRows = (rows + tileCells - 1) / tileCells;
    std::vector<float> height(std::size_t((cols + 1) * (rows + 1)));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float x = minX + float(i) * cell, z = minZ + float(j) * cell;
            height[std::size_t(j * (cols + 1) + i)] = field.FarHeight(x, z) - sink;
        }
    std::vector<FlatMeshBuilder> byTile(std::size_t(tileCols * tileRows));
    // Cells whose middle is this far from every road: none of their corners is nearer than the near
    // ground's reach less 12 units plus a diagonal, and together they reach under the near ground's edge.
    const float keepOut = field.parameters().reach - 12;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const float cx = minX + (float(i) + 0.5f) * cell, cz = minZ + (float(j) + 0.5f) * cell;
            if (road.NearestDistance(cx, cz, keepOut + 1) < keepOut) continue;
            const auto v = [&](int a, int b) {
                return Vector3{minX + float(i + a) * cell, height[std::size_t((j + b) * (cols + 1) + i + a)],
                               minZ + float(j + b) * cell};
            };
            FlatMeshBuilder& out = byTile[std::size_t((j / tileCells) * tileCols + i / tileCells)];
            const Vector3 a = v(0, 0), b = v(0, 1), c = v(1, 1), d = v(1, 0);
            for (int t = 0; t < 2; ++t) {
                const Vector3 p = a, q = t == 0 ? b : c, r = t == 0 ? c : d;
                const Vector3 n = Vector3::Cross(q - p, r - p).normalized();
                const float jitter = ScatterRandom::Hash01(31, i, j * 2 + t);
                Color32 color = Mix(palette.groundLow, palette.groundHigh, jitter);
                // Land 1 is banded by height instead: the blend climbs from low to dry and snaps
                // back every 1 / 0.07, about 14.3 units. Both halves of a cell share p, so they
                // share the band.
                if (land == 1)
                    color =
                        Mix(palette.groundLow, palette.groundDry, std::fmod(std::fabs(p.y) * 0.07f, 1.0f));
                // An upward part under 0.7 means a slope steeper than about 46 degrees; tested
                // last so that rock replaces either ground colour.
                if (n.y < 0.7f) color = Mix(palette.rock, palette.rockDark, jitter);
                out.Triangle(p, q, r, Shade(color, 0.92f + 0.1f * jitter));
            }
        }
    for (FlatMeshBuilder& b : byTile)
        if (!b.empty()) tiles.push_back(std::move(b));
    return tiles;
}

} // namespace FarGround
