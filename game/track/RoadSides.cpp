#include "game/track/RoadSides.h"

#include "game/track/TerrainField.h"

#include <cmath>

namespace RoadSides {

std::vector<int> ValleySide(const TrackLine& line, const TerrainField& terrain) {
    const int n = line.size();
    std::vector<int> side(std::size_t(n), 1);
    if (n == 0) return side;
    // Right minus left height of the ground, 8 and 16 units out, every 2 units.
    std::vector<float> rise(std::size_t(n), 0);
    constexpr int every = 4;
    for (int i = 0; i < n; i += every) {
        const RoadSample& s = line.samples[std::size_t(i)];
        float sum = 0;
        for (float out : {8.0f, 16.0f}) {
            const platform::Vector3 r = s.position + s.Right() * out, l = s.position - s.Right() * out;
            // The built ground where there is some (it knows the other roads' cuts), else the natural.
            float hr = terrain.Height(r.x, r.z), hl = terrain.Height(l.x, l.z);
            if (hr == TerrainField::none) hr = terrain.NaturalHeight(r.x, r.z);
            if (hl == TerrainField::none) hl = terrain.NaturalHeight(l.x, l.z);
            sum += hr - hl;
        }
        for (int k = i; k < std::min(n, i + every); ++k)
            rise[std::size_t(k)] = sum;
    }
    // Averaged over 20 units, then the sign: the valley is where the ground is lower.
    const int window = 20;
    std::vector<double> prefix(std::size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        prefix[std::size_t(i) + 1] = prefix[std::size_t(i)] + double(rise[std::size_t(i)]);
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - window), b = std::min(n, i + window + 1);
        side[std::size_t(i)] = prefix[std::size_t(b)] - prefix[std::size_t(a)] > 0 ? -1 : 1;
    }
    // Merge short runs into what came before (the first run into what follows).
    const int shortest = int(shortestRun / Road::sampleSpacing);
    for (int pass = 0; pass < 2; ++pass) {
        int start = 0;
        for (int i = 1; i <= n; ++i) {
            if (i < n && side[std::size_t(i)] == side[std::size_t(start)]) continue;
            if (i - start < shortest && !(start == 0 && i == n)) {
                const int fillWith =
                    start > 0 ? side[std::size_t(start) - 1] : (i < n ? side[std::size_t(i)] : 1);
                for (int k = start; k < i; ++k)
                    side[std::size_t(k)] = fillWith;
            }
            start = i;
        }
    }
    // Never change over inside a bend (a wall starting half-way round a hairpin): the side before it
    // carries on to where the bend has ended.
    constexpr float bend = 1.0f / 15;
    for (int i = 1; i < n; ++i) {
        if (side[std::size_t(i)] == side[std::size_t(i) - 1] ||
            std::fabs(line.samples[std::size_t(i)].curvature) < bend)
            continue;
        const int keep = side[std::size_t(i) - 1];
        int k = i;
        while (k < n &&
               (std::fabs(line.samples[std::size_t(k)].curvature) >= bend || side[std::size_t(k)] == keep))
            side[std::size_t(k++)] = keep;
        i = k;
    }
    return side;
}

} // namespace RoadSides
