// RoadGrammar: the next macro of a growing road (a straight, a sweep, a tight bend, or a hairpin with its
// straights and exit flare), drawn with the land's weights and the rhythm rules that keep a road fair.
#pragma once

#include "game/track/RoadDesign.h"
#include "game/track/RoadLine.h"

#include <vector>

class TrackRandom;

namespace RoadGrammar {

/// A piece of `kind` that runs `length` units with curvature `k`.
TrackPiece Piece(TrackPieceKind kind, double length, double k);
/// A bend of `radius` turning `angle` degrees to `hand` (+1 right, -1 left).
TrackPiece Bend(TrackPieceKind kind, double radius, double angle, int hand);

/// The macro that follows `pieces` when the road heads `heading` radians from +Z and has grown
/// `grown` units.
std::vector<TrackPiece> Propose(const LandRoad& land, TrackRandom& random,
                                const std::vector<TrackPiece>& pieces, double heading, double grown);

} // namespace RoadGrammar
