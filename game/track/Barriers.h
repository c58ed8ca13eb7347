// Barriers: what keeps a car on the road on both sides: a guard rail on the valley side (posts every
// 2.5 units under a steel beam) and a rock wall (canyon) or an earth bank (forest, night) on the hill
// side; both stand behind the shoulder. Their solid part is one continuous prism per side along the
// whole line (inner face RoadLayout::barrier from the centre, RoadLayout::barrierHeight above the road),
// so a car slides along it without snagging and never slips through a gap.
#pragma once

#include "game/track/FlatMeshBuilder.h"
#include "game/track/TrackChunks.h"
#include "game/track/TrackLine.h"

#include <vector>

class TerrainField;
struct LandPalette;

namespace Barriers {
inline constexpr float postSpacing = 2.5f;
inline constexpr float railTop = 0.78f; ///< the beam's top above the road

enum class Kind { Rail, RockWall, EarthBank };
/// The barrier on side `side` (+1 right, -1 left) of sample i, from the valley sides.
Kind KindAt(const std::vector<int>& valleySide, int land, int i, int side);

/// The drawn barriers of one chunk.
void Build(const TrackLine& line, const std::vector<int>& valleySide, const TerrainField& terrain, int land,
           const LandPalette& palette, const TrackChunk& chunk, FlatMeshBuilder& out);
/// The solid prisms of both sides along the whole line, and the walls across both aprons' ends.
ColliderMesh Collider(const TrackLine& line);
} // namespace Barriers
