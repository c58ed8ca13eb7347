// TrackWorld: a map scene's world built from its stretch: the road, the ground around it, the barriers
// and the scenery of the section's land, cut into chunks of about 50 units of road (each chunk its own
// renderers, so the camera culls whole chunks), the road, ground and barriers as colliders, and the
// objects of each direction of travel (start and finish gates, bend signs) under that direction's parent.
//
// The layout (everything but the scene objects) is a pure function of the section, for tests and tools.
#pragma once

#include "game/track/Scenery.h"
#include "game/track/Signs.h"
#include "game/track/TerrainField.h"
#include "game/track/TrackChunks.h"
#include "game/track/TrackLine.h"

#include <array>
#include <vector>

namespace platform {
class GameObject;
class Transform;
} // namespace platform

struct TrackLayout {
    TrackLine line; ///< the section's samples with an apron past each end
    TerrainField terrain;
    std::vector<int> valleySide; ///< per sample of `line`: +1 valley (rail) on the right, -1 on the left
    std::vector<TrackChunk> chunks;
    std::vector<SceneryItem> scenery;
    /// Signs per direction (0 downhill, 1 uphill); their `sample` indexes that direction's samples
    /// (TrackSection::samples, or Reversed()).
    std::array<std::vector<SignPlacement>, 2> signs;
    int land = 0;
};

TrackLayout BuildTrackLayout(const TrackSection& section);

struct TrackWorld {
    TrackLayout layout;
    /// Per direction (0 downhill, 1 uphill): the arches, each facing that direction's travel.
    std::array<platform::GameObject*, 2> startGates{}, finishGates{};
    std::vector<platform::GameObject*> chunkObjects; ///< one per chunk, under the root
    int drawnTriangles = 0;
    int colliderTriangles = 0;
};

/// Builds the world of `section` in the scene being built: shared parts under `root`, the downhill
/// direction's gates and signs under `downhillParent`, the uphill ones under `uphillParent`.
TrackWorld BuildTrackWorld(const TrackSection& section, platform::Transform& root,
                           platform::Transform& downhillParent, platform::Transform& uphillParent);
