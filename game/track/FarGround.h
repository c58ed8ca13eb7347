// FarGround: the mountain beyond the drivable ground, out to the fog: a coarse flat-shaded grid of the
// natural slopes around the stretch, sunk a few units under the near ground where the two overlap, in a
// few large tiles so that the camera culls what it does not face. Only seen, never touched. The night
// land has none (its black fog ends at 40 units).
#pragma once

#include "game/track/FlatMeshBuilder.h"

#include <vector>

class SampleGrid;
class TerrainField;
struct LandPalette;

namespace FarGround {
inline constexpr float cell = 16;
inline constexpr float margin = 180; ///< beyond the near ground's grid
inline constexpr float sink = 5;     ///< under the near ground where they overlap
inline constexpr int tileCells = 8;  ///< cells along a tile's side
/// One builder per tile that holds any far ground.
std::vector<FlatMeshBuilder> Build(const TerrainField& field, const SampleGrid& road, int land,
                                   const LandPalette& palette);
} // namespace FarGround
