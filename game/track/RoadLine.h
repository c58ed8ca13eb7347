// RoadLine: a map's whole road from the top of the mountain to the bottom, as the generator made it:
// the centre line every 0.5 units, the pieces it was grown from, its hairpins and its cuts into the
// sections A, B and C.
#pragma once

#include "game/track/RoadSample.h"

#include <array>
#include <cstdint>
#include <vector>

enum class TrackPieceKind { Straight, Sweep, Tight, Hairpin, Flare };

/// One constant-curvature piece of the grown line (before smoothing).
struct TrackPiece {
    TrackPieceKind kind = TrackPieceKind::Straight;
    int samples = 1;      ///< intervals of 0.5 units
    double curvature = 0; ///< 1 / radius, positive turns right
    double radius = 0;    ///< 0 for straights
    double angle = 0;     ///< degrees turned, 0 for straights
    int hand = 0;         ///< +1 right, -1 left, 0 straight
};

struct RoadLine {
    /// The centre line in downhill order, in the map's own frame (the top at the origin heading +Z).
    std::vector<RoadSample> samples;
    std::vector<TrackPiece> pieces;
    /// Index of the piece each sample belongs to.
    std::vector<int> pieceOf;
    /// Indices of the hairpins' apexes (the middle sample of each hairpin piece).
    std::vector<int> hairpins;
    /// Sample indices where the sections begin and end: 0, A|B, B|C, the last sample.
    std::array<int, 4> cuts{};
    double targetTime = 0; ///< the full route's time the line was cut to, seconds
    int attempt = 0;       ///< which of the seed's attempts made it

    float Length() const { return samples.empty() ? 0 : samples.back().distance; }
    /// First and last sample of section 0..2, or of the whole line for any other value.
    std::array<int, 2> Span(int section) const;
};
