// TrackSection: the stretch of road one map scene is built from, in that scene's frame: the downhill
// start at the origin heading +Z. The same stretch serves both directions: downhill runs samples from
// first to last, uphill from last to first (Reversed()).
#pragma once

#include "game/track/RoadLine.h"
#include "game/track/RoadSample.h"

#include <cstdint>
#include <vector>

struct TrackSection {
    int map = 0;     ///< 0 to 8
    int section = 0; ///< 0 = A, 1 = B, 2 = C, 3 = the full route
    int land = 0;    ///< map / 3: 0 forest (day), 1 canyon (day), 2 night
    /// Seed of everything placed along the stretch (scenery, lamp posts), derived from the map's seed.
    std::uint64_t seed = 0;
    /// The centre line in downhill order, every Road::sampleSpacing units; samples[0] is at the origin
    /// with heading 0, distances start at 0.
    std::vector<RoadSample> samples;
    /// Indices into samples of the hairpins' apexes.
    std::vector<int> hairpins;

    float Length() const { return samples.empty() ? 0 : samples.back().distance; }
    /// The same stretch as the uphill driver sees it: samples in reverse order, headings turned by pi,
    /// curvature, bank and grade negated, distances measured from the bottom end. Positions stay.
    std::vector<RoadSample> Reversed() const;

    /// Section `section` (0 to 2; any other value the full route) of map `map`'s road `line`, moved and
    /// turned so that its downhill start is at the origin heading +Z. `mapSeed` seeds its placements.
    static TrackSection Cut(const RoadLine& line, int map, int section, std::uint64_t mapSeed);
};
