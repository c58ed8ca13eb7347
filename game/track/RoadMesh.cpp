/*
 * Turns the sampled line into two surfaces: coloured quads for one chunk at a time, and a single
 * collision strip for the whole line. Both first thin the samples into stations, then join
 * consecutive stations using points on the banked surface. The drawn version also asks the terrain
 * how deep its skirts must hang. Nothing is kept between calls, so tone and dashes are worked out
 * from distance along the line and carry on across chunk borders.
 */
#include "game/track/RoadMesh.h"

#include "game/track/LandPalette.h"
#include "game/track/ScatterRandom.h"
#include "game/track/TerrainField.h"

#include <algorithm>
#include <cmath>

using platform::Color32;
using platform::Vector3;

namespace RoadMesh {

// The last sample is appended after the loop, so the final strip may be shorter than the rest: a
// straight from 0 to 5 gives 0, 2, 4, 5. With first equal to last the result is one station, which
// makes no strip.
std::vector<int> Stations(const TrackLine& line, int first, int last) {
    std::vector<int> out;
    int i = first;
    while (i < last) {
        out.push_back(i);
        // Looking up to two samples ahead switches to single steps before a bend starts, so that a
        // two-sample strip doesn't cut across its beginning.
        const bool tight = std::fabs(line.samples[std::size_t(i)].curvature) > 0.1f ||
                           std::fabs(line.samples[std::size_t(std::min(last, i + 1))].curvature) > 0.1f ||
                           std::fabs(line.samples[std::size_t(std::min(last, i + 2))].curvature) > 0.1f;
        i += tight ? 1 : 2;
    }
    out.push_back(last);
    return out;
}

constexpr float skirtOut = 0.5f;

// Takes the lower ground of two points, at the edge and where the skirt ends. Ground 3 units below
// gives 3 + 0.6 = 3.6; ground level with or above the edge, or absent, gives 0.6, which the clamp
// raises to 1.5.
float SkirtDrop(const TrackLine& line, const TerrainField& terrain, int i, int side) {
    const RoadSample& s = line.samples[std::size_t(i)];
    const platform::Vector3 edge = line.SurfacePoint(i, float(side) * RoadLayout::edge);
    float lowest = edge.y;
    for (float out : {0.0f, skirtOut}) {
        const platform::Vector3 p = edge + s.Right() * (float(side) * out);
        const float ground = terrain.Height(p.x, p.z);
        if (ground != TerrainField::none) lowest = std::min(lowest, ground);
    }
    return std::clamp(edge.y - lowest + 0.6f, 1.5f, 30.0f);
}

void Build(const TrackLine& line, const TerrainField& terrain, const TrackChunk& chunk,
           const LandPalette& palette, FlatMeshBuilder& out) {
    constexpr float lineWidth = 0.16f, dash = 0.09f, dashLength = 2;
    const float w = Road::halfWidth, e = RoadLayout::edge;
    struct Band {
        float from, to;
        int kind; // 0 asphalt, 1 edge line, 2 centre line, 3 shoulder
    };
    const Band bands[] = {{-e, -w, 3},      {-w, -w + lineWidth, 1},  {-w + lineWidth, -dash, 0},
                          {-dash, dash, 2}, {dash, w - lineWidth, 0}, {w - lineWidth, w, 1},
                          {w, e, 3}};
    const std::vector<int> stations = Stations(line, chunk.first, chunk.last);
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        const int a = stations[k], b = stations[k + 1];
        const float along = line.samples[std::size_t(a)].distance;
        const float tone =
            1 + 0.035f * (ScatterRandom::Hash01(7, std::int64_t(std::floor(along / 3))) * 2 - 1);
        // The added 2000 is a whole number of 4 unit periods, so it keeps slightly negative
        // distances positive without moving the pattern. At 5 units the remainder is 1 and the
        // dash is painted; at 3 it is 3 and the band stays asphalt.
        const bool dashOn = std::fmod(along + 1000 * dashLength, 2 * dashLength) < dashLength;
        for (const Band& band : bands) {
            Color32 c = Shade(palette.asphalt, tone);
            if (band.kind == 1 || (band.kind == 2 && dashOn)) c = palette.line;
            if (band.kind == 3) c = Shade(palette.shoulder, tone);
            out.Quad(line.SurfacePoint(a, band.from), line.SurfacePoint(b, band.from),
                     line.SurfacePoint(b, band.to), line.SurfacePoint(a, band.to), c);
        }
        // Skirts: from each shoulder's edge down and out under the ground.
        const RoadSample &sa = line.samples[std::size_t(a)], &sb = line.samples[std::size_t(b)];
        const auto down = [&](int i, int side) { return Vector3{0, -SkirtDrop(line, terrain, i, side), 0}; };
        const Vector3 ra = line.SurfacePoint(a, e), rb = line.SurfacePoint(b, e);
        const Vector3 la = line.SurfacePoint(a, -e), lb = line.SurfacePoint(b, -e);
        out.Quad(ra, rb, rb + sb.Right() * skirtOut + down(b, 1), ra + sa.Right() * skirtOut + down(a, 1),
                 palette.skirt);
        // The left side lists its corners in the opposite order to the right, because mirroring
        // would otherwise turn the face inwards.
        out.Quad(la, la - sa.Right() * skirtOut + down(a, -1), lb - sb.Right() * skirtOut + down(b, -1), lb,
                 palette.skirt);
    }
}

// Fewer than two samples give an empty mesh. The surface reaches 0.1 units past the drawn shoulder
// on both sides.
ColliderMesh Collider(const TrackLine& line) {
    ColliderMesh mesh;
    if (line.size() < 2) return mesh;
    const std::vector<int> stations = Stations(line, 0, line.size() - 1);
    const float e = RoadLayout::edge + 0.1f;
    for (std::size_t k = 0; k < stations.size(); ++k) {
        const std::uint32_t l = mesh.Add(line.SurfacePoint(stations[k], -e));
        const std::uint32_t r = mesh.Add(line.SurfacePoint(stations[k], e));
        // Relies on Add numbering corners consecutively: each station adds left then right, so the
        // previous pair is found two indices back.
        if (k > 0) mesh.Quad(l - 2, l, r, r - 2);
    }
    return mesh;
}

} // namespace RoadMesh
