// RoadChecks: what every shipped road must satisfy: clearance between parts of the road, grade, drop,
// banking and radius limits, hairpin sizes, the estimated times of every section in both directions,
// and cuts on near-straight road away from hairpins.
#pragma once

#include "game/track/RoadLine.h"

#include <array>
#include <string>
#include <vector>

namespace RoadChecks {

inline constexpr double minSeparation = 12; ///< units between parts of the road over 40 units apart along it
inline constexpr double minDrop = 100, maxDrop = 250;
inline constexpr double minRadius = 4;
inline constexpr double hairpinMinRadius = 4, hairpinMaxRadius = 6, hairpinMinAngle = 150,
                        hairpinMaxAngle = 180;
inline constexpr double sectionMinTime = 30, sectionMaxTime = 50, fullMinTime = 90, fullMaxTime = 150;
/// A cut lies where |curvature| < 1/60 within 5 units either side, and 30 units or more from a hairpin apex.
inline constexpr double cutMaxCurvature = 1.0 / 60, cutStraightReach = 5, cutHairpinGap = 30;

/// The smallest distance between two samples more than 40 units apart along the line.
double MinSeparation(const std::vector<RoadSample>& samples);

struct Times {
    double downhill = 0, uphill = 0; ///< lap estimate, seconds, from standstill
};
/// The estimated times of sections A, B, C and the full route.
std::array<Times, 4> EstimateTimes(const RoadLine& line);

/// Largest |curvature| within `reach` units of sample `index`.
double MaxCurvatureNear(const RoadLine& line, int index, double reach);

/// Every rule the line breaks, each as a short sentence; empty when it passes.
std::vector<std::string> Check(const RoadLine& line);

} // namespace RoadChecks
