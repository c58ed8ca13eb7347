// MapSection: the four medal times of one section of a map (MapInfo::Section).
#pragma once

#include <array>

/// One timed section: A, B, C or the full route of one direction of a map.
struct MapSection {
    /// Medal times as race scores (milliseconds of scaled game time, 14 per physics step):
    /// index 0 = bronze, 1 = silver, 2 = gold, 3 = platinum, slowest to fastest. Zeros when new.
    std::array<int, 4> times{};
};
