/*
 * Builds the road line that the world is laid out on and indexes its points by cell. Extend copies
 * the section's samples between two straight aprons, then derives for either side how far offset
 * lines may go. SampleGrid buckets a thinned set of those samples by horizontal position in flat
 * arrays, and distance queries then visit just the cells around a point. The grid refers to the
 * line rather than copying it, so the line must outlive it.
 */
#include "game/track/TrackLine.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

using platform::Vector3;

TrackLine TrackLine::Extend(const TrackSection& section) {
    TrackLine line;
    const std::vector<RoadSample>& s = section.samples;
    const int extra = int(std::lround(RoadLayout::apron / Road::sampleSpacing));
    if (s.empty()) return line;
    const auto straight = [](const RoadSample& from, float along) {
        RoadSample out = from;
        out.position = from.position + from.Forward() * along + Vector3{0, from.grade * along, 0};
        out.curvature = 0;
        out.bank = 0;
        out.distance = from.distance + along;
        return out;
    };
    // Counting down puts the farthest point first and keeps road order: 12 units at 0.5 spacing
    // make 24 apron samples, so the section begins at index 24.
    for (int k = extra; k >= 1; --k)
        line.samples.push_back(straight(s.front(), -Road::sampleSpacing * float(k)));
    line.first = int(line.samples.size());
    line.samples.insert(line.samples.end(), s.begin(), s.end());
    line.last = int(line.samples.size()) - 1;
    for (int k = 1; k <= extra; ++k)
        line.samples.push_back(straight(s.back(), Road::sampleSpacing * float(k)));

    // The tightest radius toward each side, growing by a unit per unit of road away from it, so that
    // what is squeezed into a bend's inside eases in and out over several units.
    const int n = line.size(), window = 40;
    line.rightReach.assign(std::size_t(n), 1e6f);
    line.leftReach.assign(std::size_t(n), 1e6f);
    for (int k = 0; k < n; ++k) {
        const float c = line.samples[std::size_t(k)].curvature;
        if (std::fabs(c) < 1e-6f) continue;
        std::vector<float>& reach = c > 0 ? line.rightReach : line.leftReach;
        // A curvature of 0.05 is a radius of 20, so own is 18.4, and a sample 10 steps away gets
        // 18.4 + 5 = 23.4 unless another bend gives less.
        const float own = 0.92f / std::fabs(c);
        if (own > 60) continue;
        for (int i = std::max(0, k - window); i <= std::min(n - 1, k + window); ++i) {
            const float r = own + float(std::abs(i - k)) * Road::sampleSpacing;
            reach[std::size_t(i)] = std::min(reach[std::size_t(i)], r);
        }
    }
    return line;
}

Vector3 TrackLine::SurfacePoint(int i, float offset) const {
    const RoadSample& s = samples[std::size_t(i)];
    return s.position + s.SurfaceRight() * offset;
}

float TrackLine::Reach(int i, int side) const {
    return side > 0 ? rightReach[std::size_t(i)] : leftReach[std::size_t(i)];
}

SampleGrid::SampleGrid(const TrackLine& line, int stride, float cell) : line(&line), cell(cell) {
    std::vector<int> picked;
    for (int i = 0; i < line.size(); i += stride)
        picked.push_back(i);
    if (!picked.empty() && picked.back() != line.size() - 1) picked.push_back(line.size() - 1);
    float x1 = 0, z1 = 0;
    x0 = z0 = 1e30f, x1 = z1 = -1e30f;
    for (int i : picked) {
        const Vector3& p = line.samples[std::size_t(i)].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    if (picked.empty()) x0 = z0 = x1 = z1 = 0;
    columns = int(std::floor((x1 - x0) / cell)) + 1;
    rows = int(std::floor((z1 - z0) / cell)) + 1;
    // Counts sit one slot up, so the running sum below makes starts[c] and starts[c + 1] the
    // bounds of cell c in items.
    std::vector<int> counts(std::size_t(columns * rows) + 1, 0);
    std::vector<int> cellOf;
    for (int i : picked) {
        const Vector3& p = line.samples[std::size_t(i)].position;
        const int c = Row(p.z) * columns + Column(p.x);
        cellOf.push_back(c);
        ++counts[std::size_t(c) + 1];
    }
    starts.assign(counts.size(), 0);
    for (std::size_t c = 1; c < counts.size(); ++c)
        starts[c] = starts[c - 1] + counts[c];
    items.assign(picked.size(), 0);
    // Separate write cursors, since starts must keep the cell bounds for queries.
    std::vector<int> fill(starts.begin(), starts.end() - 1);
    for (std::size_t k = 0; k < picked.size(); ++k)
        items[std::size_t(fill[std::size_t(cellOf[k])]++)] = picked[k];
}

// Clamping sends points outside the grid to its border cells, so a query there still reads valid
// cells.
int SampleGrid::Column(float x) const {
    return platform::Mathf::Clamp(int(std::floor((x - x0) / cell)), 0, columns - 1);
}

int SampleGrid::Row(float z) const {
    return platform::Mathf::Clamp(int(std::floor((z - z0) / cell)), 0, rows - 1);
}

float SampleGrid::NearestDistance(float x, float z, float radius, int* nearest) const {
    // Cells can hold samples beyond the radius, so the squared radius is the starting best; with
    // nothing closer, the index is -1 and the result is the radius.
    float best = radius * radius;
    int bestIndex = -1;
    ForEachNear(x, z, radius, [&](int i) {
        const Vector3& p = line->samples[std::size_t(i)].position;
        const float d = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
        if (d < best) best = d, bestIndex = i;
    });
    if (nearest) *nearest = bestIndex;
    return std::sqrt(best);
}
