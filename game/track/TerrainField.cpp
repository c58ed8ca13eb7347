// TerrainField: a natural height averaged from the road's heights (Gaussian weights, so the ground
// follows the road down the mountain) plus a tilt across the road's fall line and value noise; then
// clamped between a fill cone below every road sample and a cut cone above it. The cut cone is flat out
// to the shoulder plus a grid cell's diagonal, so no triangle of the grid rises over any road point.
#include "game/track/TerrainField.h"

#include "game/track/ScatterRandom.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

using platform::Vector3;

namespace {
/// Smooth value noise in -1..1 on a lattice of `scale` units.
float ValueNoise(std::uint64_t seed, float x, float z, float scale) {
    const float u = x / scale, v = z / scale, fu = std::floor(u), fv = std::floor(v);
    const auto at = [&](float a, float b) {
        return ScatterRandom::Hash01(seed, std::int64_t(a), std::int64_t(b)) * 2 - 1;
    };
    const float tu = u - fu, tv = v - fv, su = tu * tu * (3 - 2 * tu), sv = tv * tv * (3 - 2 * tv);
    const float n0 = at(fu, fv) + (at(fu + 1, fv) - at(fu, fv)) * su;
    const float n1 = at(fu, fv + 1) + (at(fu + 1, fv + 1) - at(fu, fv + 1)) * su;
    return n0 + (n1 - n0) * sv;
}

constexpr float kernelSigma = 14;  ///< width of the road-height average, units
constexpr float kernelRadius = 60; ///< nearest samples are looked for this far
constexpr float coneRadius = 34;   ///< cones of samples farther than this never decide the ground
} // namespace

TerrainParams TerrainParams::ForLand(int land) {
    TerrainParams p;
    switch (land) {
    case 1: // canyon: steep red walls, deep drops
        p.tilt = 0.62f, p.cutSlope = 2.4f, p.fillSlope = 1.4f, p.noise = 2.6f, p.noiseScale = 13;
        break;
    case 2: // night: rounded ridges; the black fog hides everything past 40 units of the car
        p.tilt = 0.5f, p.cutSlope = 1.3f, p.fillSlope = 1.1f, p.noise = 1.8f, p.noiseScale = 10, p.reach = 30;
        break;
    default: // forest
        p.tilt = 0.45f, p.cutSlope = 1.15f, p.fillSlope = 0.95f, p.noise = 1.6f, p.noiseScale = 12;
        break;
    }
    return p;
}

float TerrainField::Noise(float x, float z) const {
    float total = 0, amplitude = 1, scale = params.noiseScale;
    for (int octave = 0; octave < 2; ++octave) {
        const float u = x / scale, v = z / scale;
        const float fu = std::floor(u), fv = std::floor(v);
        const auto at = [&](float a, float b) {
            return ScatterRandom::Hash01(seed + std::uint64_t(octave), std::int64_t(a), std::int64_t(b)) * 2 -
                   1;
        };
        const float tu = u - fu, tv = v - fv;
        const float su = tu * tu * (3 - 2 * tu), sv = tv * tv * (3 - 2 * tv);
        const float n0 = at(fu, fv) + (at(fu + 1, fv) - at(fu, fv)) * su;
        const float n1 = at(fu, fv + 1) + (at(fu + 1, fv + 1) - at(fu, fv + 1)) * su;
        total += amplitude * (n0 + (n1 - n0) * sv);
        amplitude *= 0.45f, scale *= 0.45f;
    }
    return total * params.noise;
}

/// The width of the road-height average at `nearest` units from the road: wider far out, so that
/// between road parts at different heights the slopes blend instead of stepping.
static float SigmaAt(float nearest) {
    return kernelSigma + 0.5f * std::max(0.0f, nearest - 8);
}

float TerrainField::NaturalHeight(float x, float z) const {
    const auto cells = [&](float radius, auto&& visit) {
        const int i0 = std::max(0, int(std::floor((x - radius - coarseX0) / coarseCell)));
        const int i1 = std::min(coarseCols - 1, int(std::floor((x + radius - coarseX0) / coarseCell)));
        const int j0 = std::max(0, int(std::floor((z - radius - coarseZ0) / coarseCell)));
        const int j1 = std::min(coarseRows - 1, int(std::floor((z + radius - coarseZ0) / coarseCell)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const int c = j * coarseCols + i;
                for (int k = coarseStarts[std::size_t(c)]; k < coarseStarts[std::size_t(c) + 1]; ++k)
                    visit(coarse[std::size_t(coarseItems[std::size_t(k)])]);
            }
    };
    float nearest = 1e30f;
    cells(kernelRadius, [&](const Vector3& p) {
        nearest = std::min(nearest, (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z));
    });
    if (nearest > kernelRadius * kernelRadius) return FarHeight(x, z);
    // Weights relative to the nearest sample's, out to where they fall under 1e-4.
    const float sigma = SigmaAt(std::sqrt(nearest));
    const float radius = std::sqrt(nearest + 9.2f * sigma * sigma);
    double sum = 0, weight = 0;
    cells(radius, [&](const Vector3& p) {
        const float d2 = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
        if (d2 > radius * radius) return;
        const float w = std::exp(-(d2 - nearest) / (sigma * sigma));
        sum += double(w * (p.y + params.tilt * ((x - p.x) * gradientX + (z - p.z) * gradientZ)));
        weight += double(w);
    });
    return float(sum / weight) + Noise(x, z);
}

float TerrainField::FarHeight(float x, float z) const {
    float nearest = 1e30f;
    for (const Vector3& p : coarse)
        nearest = std::min(nearest, (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z));
    if (coarse.empty()) return Noise(x, z);
    const float sigma = SigmaAt(std::sqrt(nearest));
    double sum = 0, weight = 0;
    for (const Vector3& p : coarse) {
        const float d2 = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
        const float w = std::exp(-(d2 - nearest) / (sigma * sigma));
        if (w < 1e-6f) continue;
        sum += double(w * (p.y + params.tilt * ((x - p.x) * gradientX + (z - p.z) * gradientZ)));
        weight += double(w);
    }
    return float(sum / weight) + Noise(x, z) * 1.6f;
}

TerrainField TerrainField::Build(const TrackLine& line, int land, std::uint64_t seed) {
    TerrainField field;
    field.params = TerrainParams::ForLand(land);
    field.seed = seed ^ 0x7e3a1f00u;
    const TerrainParams& p = field.params;
    if (line.size() == 0) return field;

    // The fall line of the whole stretch: a plane fitted to the samples by least squares; the ground
    // rises across the road toward its uphill side.
    {
        double sx = 0, sz = 0, sy = 0, sxx = 0, szz = 0, sxz = 0, sxy = 0, szy = 0;
        const double n = double(line.size());
        for (const RoadSample& s : line.samples) {
            const double x = s.position.x, z = s.position.z, y = s.position.y;
            sx += x, sz += z, sy += y, sxx += x * x, szz += z * z, sxz += x * z, sxy += x * y, szy += z * y;
        }
        const double mx = sx / n, mz = sz / n, my = sy / n;
        const double cxx = sxx / n - mx * mx, czz = szz / n - mz * mz, cxz = sxz / n - mx * mz;
        const double cxy = sxy / n - mx * my, czy = szy / n - mz * my;
        const double det = cxx * czz - cxz * cxz;
        double gx = 0, gz = 0;
        if (std::fabs(det) > 1e-6) gx = (cxy * czz - czy * cxz) / det, gz = (czy * cxx - cxy * cxz) / det;
        const double length = std::sqrt(gx * gx + gz * gz);
        if (length > 1e-4) {
            field.gradientX = float(gx / length), field.gradientZ = float(gz / length);
        } else {
            const float a = ScatterRandom::Hash01(seed, 11) * 2 * platform::Mathf::PI;
            field.gradientX = std::sin(a), field.gradientZ = std::cos(a);
        }
    }

    // Coarse samples every 4 units for the natural height's average.
    {
        for (int i = 0; i < line.size(); i += 8)
            field.coarse.push_back(line.samples[std::size_t(i)].position);
        float cx1 = -1e30f, cz1 = -1e30f;
        field.coarseX0 = field.coarseZ0 = 1e30f;
        for (const Vector3& c : field.coarse) {
            field.coarseX0 = std::min(field.coarseX0, c.x), field.coarseZ0 = std::min(field.coarseZ0, c.z);
            cx1 = std::max(cx1, c.x), cz1 = std::max(cz1, c.z);
        }
        field.coarseCols = int((cx1 - field.coarseX0) / field.coarseCell) + 1;
        field.coarseRows = int((cz1 - field.coarseZ0) / field.coarseCell) + 1;
        std::vector<int> counts(std::size_t(field.coarseCols * field.coarseRows) + 1, 0), cellOf;
        for (const Vector3& c : field.coarse) {
            const int cell = int((c.z - field.coarseZ0) / field.coarseCell) * field.coarseCols +
                             int((c.x - field.coarseX0) / field.coarseCell);
            cellOf.push_back(cell);
            ++counts[std::size_t(cell) + 1];
        }
        field.coarseStarts.assign(counts.size(), 0);
        for (std::size_t c = 1; c < counts.size(); ++c)
            field.coarseStarts[c] = field.coarseStarts[c - 1] + counts[c];
        field.coarseItems.assign(field.coarse.size(), 0);
        std::vector<int> fill(field.coarseStarts.begin(), field.coarseStarts.end() - 1);
        for (std::size_t k = 0; k < field.coarse.size(); ++k)
            field.coarseItems[std::size_t(fill[std::size_t(cellOf[k])]++)] = int(k);
    }

    // The grid over the road's box and the ground's reach.
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
    for (const RoadSample& s : line.samples) {
        minX = std::min(minX, s.position.x), maxX = std::max(maxX, s.position.x);
        minZ = std::min(minZ, s.position.z), maxZ = std::max(maxZ, s.position.z);
    }
    const float margin = p.reach + 2 * p.cell;
    field.x0 = std::floor((minX - margin) / p.cell) * p.cell;
    field.z0 = std::floor((minZ - margin) / p.cell) * p.cell;
    field.cols = int(std::ceil((maxX + margin - field.x0) / p.cell));
    field.rowCount = int(std::ceil((maxZ + margin - field.z0) / p.cell));
    const int vc = field.cols + 1, vr = field.rowCount + 1;
    field.heights.assign(std::size_t(vc * vr), none);
    std::vector<int> vertexSample(std::size_t(vc * vr), -1);

    // Cones from a sample every unit. A triangle's corners are never farther than a cell's diagonal
    // from a point inside it, so a corner stays under every road point within that reach (plus half
    // the sample spacing): `near` is measured from the corner to the sample's cross-section, shoulder
    // edge to shoulder edge, and the height is the lowest of the cross-section within that reach.
    const SampleGrid fine(line, 2, 8);
    const SampleGrid coarseGrid(line, 8, 16);
    const float within = p.cell * 1.4143f + 0.5f;
    constexpr float berm = 1.0f; // level ground beyond the shoulder before an embankment falls away
    for (int j = 0; j < vr; ++j)
        for (int i = 0; i < vc; ++i) {
            const float x = field.x0 + float(i) * p.cell, z = field.z0 + float(j) * p.cell;
            int near = -1;
            if (coarseGrid.NearestDistance(x, z, margin + 4, &near) > margin + 2) continue;
            float upper = 1e30f, lower = -1e30f, best = 1e30f;
            // Cut faces and embankments broken into buttresses and gullies rather than planes. Any
            // factor is safe: within reach of a road point the cut cone does not rise at all, and the
            // fill never lifts the ground over the cut.
            const float bumps = ValueNoise(field.seed ^ 0xb0b5u, x, z, 7);
            const float cut = p.cutSlope * (1 + 0.35f * bumps), fill = p.fillSlope * (1 - 0.3f * bumps);
            fine.ForEachNear(x, z, coneRadius, [&](int k) {
                const RoadSample& s = line.samples[std::size_t(k)];
                const float dx = x - s.position.x, dz = z - s.position.z;
                const float d = std::sqrt(dx * dx + dz * dz);
                if (d < best) best = d, near = k;
                if (d > coneRadius) return;
                const float along = std::fabs(dx * std::sin(s.heading) + dz * std::cos(s.heading));
                const float across = dx * std::cos(s.heading) - dz * std::sin(s.heading);
                const float outside = std::max(0.0f, std::fabs(across) - RoadLayout::edge);
                const float toSection = std::sqrt(along * along + outside * outside);
                const float tilt = std::sin(s.bank * platform::Mathf::Deg2Rad);
                const float o0 = std::clamp(across - within, -RoadLayout::edge, RoadLayout::edge);
                const float o1 = std::clamp(across + within, -RoadLayout::edge, RoadLayout::edge);
                const float low = s.position.y - std::max(tilt * o0, tilt * o1) - p.clearance;
                const float lowest = s.position.y - std::fabs(tilt) * RoadLayout::edge - p.clearance;
                upper = std::min(upper, low + cut * std::max(0.0f, toSection - within));
                lower = std::max(lower, lowest - fill * std::max(0.0f, toSection - berm));
            });
            const float natural = field.NaturalHeight(x, z);
            field.heights[std::size_t(j * vc + i)] = std::min(upper, std::max(lower, natural));
            vertexSample[std::size_t(j * vc + i)] = near;
        }

    // A cell holds ground when its corner lies within reach of the road and all four corners are known.
    field.cellSample.assign(std::size_t(field.cols * field.rowCount), -1);
    for (int j = 0; j < field.rowCount; ++j)
        for (int i = 0; i < field.cols; ++i) {
            const std::size_t a = std::size_t(j * vc + i);
            const int s = vertexSample[a];
            if (s < 0 || vertexSample[a + 1] < 0 || vertexSample[a + std::size_t(vc)] < 0 ||
                vertexSample[a + std::size_t(vc) + 1] < 0)
                continue;
            const float cx = field.x0 + (float(i) + 0.5f) * p.cell,
                        cz = field.z0 + (float(j) + 0.5f) * p.cell;
            if (coarseGrid.NearestDistance(cx, cz, p.reach + 4) > p.reach) continue;
            field.cellSample[std::size_t(j * field.cols + i)] = s;
        }
    return field;
}

float TerrainField::Height(float x, float z) const {
    if (cols == 0) return none;
    const float u = (x - x0) / params.cell, v = (z - z0) / params.cell;
    const int i = int(std::floor(u)), j = int(std::floor(v));
    if (i < 0 || j < 0 || i >= cols || j >= rowCount || !CellUsed(i, j)) return none;
    const float fu = u - float(i), fv = v - float(j);
    const auto h = [&](int a, int b) { return heights[std::size_t((j + b) * (cols + 1) + i + a)]; };
    // Triangles (00, 01, 11) above the diagonal (fv >= fu) and (00, 11, 10) below it.
    if (fv >= fu) return h(0, 0) + (h(1, 1) - h(0, 1)) * fu + (h(0, 1) - h(0, 0)) * fv;
    return h(0, 0) + (h(1, 0) - h(0, 0)) * fu + (h(1, 1) - h(1, 0)) * fv;
}
