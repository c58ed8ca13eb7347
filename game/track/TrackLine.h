// TrackLine: the stretch's centre line as the world is built from it: the section's samples with a short
// straight apron past each end (so a car that rolls back at the start or coasts past the finish stays on
// asphalt), the lateral layout every part shares, and a spatial hash of the samples.
#pragma once

#include "game/track/TrackSection.h"

#include <vector>

/// Lateral layout, in units from the centre line (positive to the right).
namespace RoadLayout {
inline constexpr float shoulder = 0.75f;                  ///< gravel strip beside each edge line
inline constexpr float edge = Road::halfWidth + shoulder; ///< outer edge of the shoulders
inline constexpr float barrier = edge + 0.05f;            ///< inner face of every solid barrier
inline constexpr float barrierThickness = 1.0f;           ///< solid depth of rails and walls
inline constexpr float barrierHeight = 1.25f;             ///< solid height above the road surface
inline constexpr float apron = 12;                        ///< road continued past each end
inline constexpr float lift = 0.02f;                      ///< paint above the asphalt
} // namespace RoadLayout

struct TrackLine {
    /// Apron, the section, apron: every sample 0.5 units apart.
    std::vector<RoadSample> samples;
    int first = 0; ///< index of the section's first sample (the downhill start)
    int last = 0;  ///< index of the section's last sample (the downhill finish)

    static TrackLine Extend(const TrackSection& section);

    int size() const { return int(samples.size()); }
    /// The road surface (banked) at `offset` units to the right of sample i.
    platform::Vector3 SurfacePoint(int i, float offset) const;
    /// How far to the side `side` (+1 right, -1 left) a lateral line may reach at sample i before offset
    /// lines start to fold on the inside of a bend: 0.92 of a bend's radius toward that side, plus the
    /// distance along the road to that bend (the smallest over the bends within 20 units), or a large
    /// number.
    float Reach(int i, int side) const;

private:
    std::vector<float> rightReach, leftReach;
};

/// Sample indices in a uniform grid of cells over the plane (x, z), for "which samples are near".
class SampleGrid {
public:
    /// Every `stride`-th sample of `line` (always including the last).
    SampleGrid(const TrackLine& line, int stride, float cell);

    template <class F> void ForEachNear(float x, float z, float radius, F&& f) const {
        const int i0 = Column(x - radius), i1 = Column(x + radius), j0 = Row(z - radius),
                  j1 = Row(z + radius);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const int c = j * columns + i;
                for (int k = starts[std::size_t(c)]; k < starts[std::size_t(c) + 1]; ++k)
                    f(items[std::size_t(k)]);
            }
    }
    /// Horizontal distance from (x, z) to the nearest gathered sample within `radius`, or `radius`.
    float NearestDistance(float x, float z, float radius, int* nearest = nullptr) const;

private:
    int Column(float x) const;
    int Row(float z) const;

    const TrackLine* line;
    float x0 = 0, z0 = 0, cell = 1;
    int columns = 1, rows = 1;
    std::vector<int> starts, items;
};
