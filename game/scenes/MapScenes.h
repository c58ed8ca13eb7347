// MapScenes: the 36 map scenes, one per map and section (build indices 2 to 37, Info::MapSceneId), each
// serving the downhill and the uphill race of its stretch: the road's world, the land's sun or moon,
// both directions' objects under their own parents and the map set-up with both directions' points.
#pragma once

#include "game/catalogue/MapInitializer.h"

struct TrackSection;

namespace MapScenes {

inline constexpr int firstBuildIndex = 2;
/// Build index of map `map`'s section `section` (0 to 3).
constexpr int BuildIndex(int map, int section) {
    return firstBuildIndex + map * 4 + section;
}

/// Registers the 36 builders (again: replaced). The roads must have been generated (MapRoads::Build).
void Register();

/// Both directions' start and finish points of a stretch: downhill from its first sample to its last,
/// uphill the other way. Starts face the direction of travel (Car::Set turns the car by them); finishes
/// are turned a quarter so the finish box lies across the road.
struct Points {
    MapInitializer::ColliderPoint downhillStart, downhillFinish, uphillStart, uphillFinish;
};
Points PointsOf(const TrackSection& section);

/// Builds the scene of map `map`, section `section` into the scene being loaded.
void Build(int map, int section);

} // namespace MapScenes
