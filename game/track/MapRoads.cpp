/*
 * Holds one process-wide store of generated roads that Build replaces as a whole and the lookups
 * read. Roads and seeds are parallel lists indexed by map number.
 */
#include "game/track/MapRoads.h"

#include "game/track/RoadGenerator.h"

#include <cassert>
#include <string>

namespace {

struct Built {
    std::vector<RoadLine> lines;
    std::vector<std::uint64_t> seeds;
};

Built& Roads() {
    static Built built;
    return built;
}

} // namespace

platform::Status MapRoads::Build(const std::vector<MapInfo>& maps) {
    // Filled aside and moved in only after the last map succeeds, so a failed Build leaves the
    // earlier store as it was.
    Built built;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        platform::Result<RoadLine> line = RoadGenerator::Generate(maps[i].track);
        if (!line)
            return platform::Error{"maps[" + std::to_string(i) + "].seed (" + maps[i].name +
                                   "): " + line.error()};
        built.lines.push_back(std::move(line).value());
        built.seeds.push_back(maps[i].track.seed);
    }
    Roads() = std::move(built);
    return {};
}

// The pointer reaches into the store, so a later successful Build or a Reset leaves it dangling.
const RoadLine* MapRoads::Get(int map) {
    const Built& built = Roads();
    if (map < 0 || map >= int(built.lines.size())) return nullptr;
    return &built.lines[std::size_t(map)];
}

TrackSection MapRoads::Section(int map, int section) {
    const RoadLine* line = Get(map);
    assert(line && "MapRoads::Build has not run");
    return TrackSection::Cut(*line, map, section, Roads().seeds[std::size_t(map)]);
}

void MapRoads::Reset() {
    Roads() = Built{};
}
