// LapEstimate: the point-mass time of a stretch, used only to shape the roads (lengths and cuts); medal
// times come from a driver on the real car physics. Also the box filter the generator smooths with.
#pragma once

#include <vector>

namespace LapEstimate {

inline constexpr double topSpeed = 26;         ///< units per second
inline constexpr double lateralGrip = 8;       ///< units per second squared
inline constexpr double braking = 10;          ///< units per second squared
inline constexpr double drive = 3;             ///< at rest; falls linearly to 0 at the top speed
inline constexpr double gravity = 9.81 / 2.13; ///< units per second squared

struct Profile {
    std::vector<double> speed; ///< per sample, units per second
    std::vector<double> time;  ///< seconds from the first sample
    double Total() const { return time.empty() ? 0 : time.back(); }
};

/// Speeds and times over samples 0.5 units apart with curvature `k` and slope `slope` (dy/ds along the
/// travel, per interval), from standstill.
Profile Run(const std::vector<double>& k, const std::vector<double>& slope);

/// Moving average over `window` samples (2 x (window / 2) + 1 of them, the ends padded with the end
/// values), which keeps the integral away from the ends.
std::vector<double> BoxFilter(const std::vector<double>& values, int window);

} // namespace LapEstimate
