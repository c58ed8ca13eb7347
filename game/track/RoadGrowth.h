// RoadGrowth: grows a chain of road macros until it is long enough, keeping every new stretch clear of
// the road already laid (a spatial hash of the samples), backtracking when the road paints itself into
// a corner.
#pragma once

#include "game/track/RoadDesign.h"
#include "game/track/RoadLine.h"

#include <optional>
#include <vector>

class TrackRandom;

namespace RoadGrowth {

/// Parts of the road closer than this along it count as neighbours, not as another part of the road.
inline constexpr double neighbourArc = 40;
/// The clearance kept while growing: the final 12 plus a margin for the smoothing.
inline constexpr double growingClearance = 13.5;
/// Tries per step before backtracking two macros, and failures before giving the attempt up.
inline constexpr int triesPerStep = 14;
inline constexpr int maxFailures = 400;

/// The pieces of a road at least `length` units long, starting with a 15 to 22 unit gate straight;
/// nothing when the attempt failed.
std::optional<std::vector<TrackPiece>> Grow(const LandRoad& land, TrackRandom& random, double length);

} // namespace RoadGrowth
