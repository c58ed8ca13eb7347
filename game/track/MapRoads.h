// MapRoads: the nine maps' roads, generated from the catalogue once per run and kept for the map scenes,
// the section previews and the bot.
#pragma once

#include "game/catalogue/MapInfo.h"
#include "game/track/RoadLine.h"
#include "game/track/TrackSection.h"
#include "platform/core/Result.h"

#include <vector>

struct MapRoads {
    /// Generates and checks every map's road (about 10 ms a map). On failure nothing is kept and the
    /// error names the map and its field, e.g. "maps[4].seed: seed 2202 gives no road ...".
    static platform::Status Build(const std::vector<MapInfo>& maps);
    /// Map `map`'s road; null before Build or for a map that does not exist.
    static const RoadLine* Get(int map);
    /// Section `section` of map `map` in its scene's frame (Build must have run).
    static TrackSection Section(int map, int section);
    /// Forgets the roads (tests).
    static void Reset();
};
