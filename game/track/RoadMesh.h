// RoadMesh: the asphalt ribbon along the line, rolled by the bank: white edge lines, a dashed centre
// line, gravel shoulders and a skirt under each shoulder's edge that hides where the ground meets the
// road; and the smooth surface the wheels run on (one strip of shared corners, no steps).
#pragma once

#include "game/track/FlatMeshBuilder.h"
#include "game/track/TrackChunks.h"
#include "game/track/TrackLine.h"

#include <vector>

class TerrainField;
struct LandPalette;

namespace RoadMesh {
/// The samples a strip starts at between `first` and `last` (both included): every unit, every half
/// unit through tight bends (radius under 10), so that at radius 4 the inside edge still runs round.
std::vector<int> Stations(const TrackLine& line, int first, int last);
/// How far the skirt under the shoulder's edge at sample i on `side` (+1 right) reaches down: to the
/// ground below it and a little into it (a retaining wall where the ground falls away steeply), at least
/// 1.5 units.
float SkirtDrop(const TrackLine& line, const TerrainField& terrain, int i, int side);
/// The drawn road of one chunk.
void Build(const TrackLine& line, const TerrainField& terrain, const TrackChunk& chunk,
           const LandPalette& palette, FlatMeshBuilder& out);
/// The road surface for the physics, shoulder edge to shoulder edge, along the whole line.
ColliderMesh Collider(const TrackLine& line);
} // namespace RoadMesh
