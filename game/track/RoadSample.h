// RoadSample: one point of a road's centre line every 0.5 units, and the constants every part of the
// track (generator, meshes, bot) shares. The frame is the game's: left-handed, X right, Y up, Z forward;
// heading is measured from +Z towards +X, positive curvature turns right.
#pragma once

#include "platform/math/Vector3.h"

#include <vector>

namespace Road {
inline constexpr float sampleSpacing = 0.5f; ///< units of centre line between two samples
inline constexpr float width = 4;            ///< the asphalt, edge line to edge line
inline constexpr float halfWidth = width / 2;
} // namespace Road

struct RoadSample {
    platform::Vector3 position; ///< the middle of the road surface
    float heading = 0;          ///< radians, from +Z towards +X, in the line's direction of travel
    float curvature = 0;        ///< 1 / radius; positive turns right in the direction of travel
    /// Roll of the road surface in degrees; positive lowers the right-hand edge (seen along the line),
    /// so the road tilts into a right-hand bend. Its sign follows the curvature's.
    float bank = 0;
    float grade = 0;    ///< dy / ds along the direction of travel (negative runs downhill)
    float distance = 0; ///< units along the line from its first sample

    /// Unit vectors along the road (level), to its right (level) and across the banked surface.
    platform::Vector3 Forward() const;
    platform::Vector3 Right() const;
    platform::Vector3 SurfaceRight() const;
};

/// The sample of `line` nearest to `at` on the level (x, z), searched within `window` samples of `from`:
/// follows something along the line that moves less than `window` samples between two looks (0 when the
/// line is empty).
int NearestSample(const std::vector<RoadSample>& line, const platform::Vector3& at, int from, int window = 60);
