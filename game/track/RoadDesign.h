// RoadDesign: what a map's road is made from: the land's character (how often each kind of bend comes,
// their sizes, how the road climbs, how long the full route should take) and the map's seed.
// Authored in content/maps.json.
#pragma once

#include <cstdint>

/// A closed range of a parameter, lo <= hi.
struct RoadRange {
    double lo = 0, hi = 0;
};

/// The road character of one land.
struct LandRoad {
    /// Relative weights of the macros: straight, sweep, tight bend, hairpin.
    double straightWeight = 0, sweepWeight = 0, tightWeight = 0, hairpinWeight = 0;
    RoadRange straightLength; ///< units
    RoadRange sweepRadius;    ///< units
    RoadRange sweepAngle;     ///< degrees
    RoadRange tightRadius, tightAngle;
    RoadRange hairpinRadius, hairpinAngle;
    /// Chance that a bend turns the other way from the last one (S-chains), while the heading is within
    /// 0.6 x maxHeading of the base heading.
    double alternate = 0.5;
    /// Degrees the road may wander from its base heading (+Z) before bends steer it back.
    double maxHeading = 150;
    RoadRange grade;         ///< per-segment grade before smoothing, 0.05 = 5 %
    RoadRange averageGrade;  ///< the whole drop over the length
    RoadRange fullRouteTime; ///< seconds the lap estimate should take downhill over the full route
    /// Rough average speed (units per second) of the estimate, to grow enough road before the cut.
    double speedGuess = 15;
};

/// The road of one map.
struct TrackDesign {
    std::uint64_t seed = 0;
    LandRoad land;
};
