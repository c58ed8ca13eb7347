// RoadSides: which side of the road the valley lies on at every sample, read from the ground: the
// lower side is the valley (guard rail), the higher the hill (rock wall or earth bank). Short flips are
// merged into their neighbours so a rail never stops and starts for a few units.
#pragma once

#include "game/track/TrackLine.h"

#include <vector>

class TerrainField;

namespace RoadSides {
/// Runs of one valley side shorter than this are merged into the run before them.
inline constexpr float shortestRun = 24;
/// +1 where the valley is on the right of the line's direction (downhill order), -1 on the left.
std::vector<int> ValleySide(const TrackLine& line, const TerrainField& terrain);
} // namespace RoadSides
