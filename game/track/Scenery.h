// Scenery: what stands beside the road, placed from the section's seed: pines and firs in the forest,
// rock stacks and dry bushes in the canyon, sparse pines and lamp posts at night (every 15-20 units on
// the valley side and at every hairpin, each with a warm glowing head and a pool of light on the road).
// Nothing stands on a road or within the clearance of another part of it.
#pragma once

#include "game/track/FlatMeshBuilder.h"
#include "game/track/TrackLine.h"

#include <cstdint>
#include <vector>

class TerrainField;
struct LandPalette;

struct SceneryItem {
    enum class Kind { Pine, Fir, RockStack, Bush, Lamp };
    Kind kind = Kind::Pine;
    platform::Vector3 position; ///< foot, on the ground (lamps: on the road's edge height)
    float yaw = 0;              ///< radians
    float scale = 1;
    int sample = 0; ///< nearest sample of the road line (the chunk it is drawn with)
    int side = 1;   ///< lamps: the side of the road they stand on (+1 right)
    /// Radius it needs clear of any road's centre line, units.
    float Footprint() const;
};

namespace Scenery {
/// Trees, rocks and bushes keep at least this much plus their footprint from every road centre line.
inline constexpr float treeClearance = 8.6f;
/// Lamps stand just behind their own road's barrier and at least this far from any other road part.
inline constexpr float lampOffset = RoadLayout::barrier + 0.75f;
inline constexpr float lampOtherRoad = 7;
inline constexpr float lampHeight = 4.2f;
inline constexpr float lampReach = 1.7f; ///< the arm reaches over the road this far from the pole

std::vector<SceneryItem> Place(const TrackLine& line, const TerrainField& terrain,
                               const std::vector<int>& valleySide, const std::vector<int>& hairpins, int land,
                               std::uint64_t seed);
/// The opaque parts of some items (trunks, crowns, rocks, poles).
void Build(const std::vector<SceneryItem>& items, const LandPalette& palette, FlatMeshBuilder& out);
/// The lamps' glowing heads (drawn unlit).
void BuildLampHeads(const std::vector<SceneryItem>& items, const LandPalette& palette, FlatMeshBuilder& out);
/// The lamps' pools of light laid on the road (drawn additive): bright under the head, black at the rim.
void BuildLightPools(const std::vector<SceneryItem>& items, const TrackLine& line, const LandPalette& palette,
                     FlatMeshBuilder& out);
} // namespace Scenery
