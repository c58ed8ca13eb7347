// Signs: the chevron boards along the outside of hairpins and tight bends (|curvature| >= 1/12) and the
// big arrow board where a hairpin begins, for one direction of travel: they face the drivers of that
// direction and point the way the road turns.
#pragma once

#include "game/track/FlatMeshBuilder.h"
#include "game/track/RoadSample.h"

#include <vector>

struct SignPlacement {
    enum class Kind { Chevron, Arrow };
    Kind kind = Kind::Chevron;
    platform::Vector3 position; ///< foot of the post, at the road's height
    platform::Vector3 facing;   ///< unit, level: the board's front looks this way (toward the drivers)
    int turn = 1;               ///< +1 the road turns right (for the driver), -1 left
    int sample = 0;             ///< index into the samples it was placed from (travel order)
};

namespace Signs {
inline constexpr float tightCurvature = 1.0f / 12;
inline constexpr float hairpinCurvature = 1.0f / 7;
inline constexpr float spacing = 4;
/// The signs of one direction from its samples in travel order, `offset` units out from the centre.
std::vector<SignPlacement> Place(const std::vector<RoadSample>& travel, float offset);
/// Adds the boards and posts.
void Build(const std::vector<SignPlacement>& signs, FlatMeshBuilder& out);
} // namespace Signs
