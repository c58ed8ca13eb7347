#include "game/track/RoadGrammar.h"

#include "game/track/TrackRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace RoadGrammar {
namespace {

constexpr double degrees = 180 / std::numbers::pi;

double Draw(TrackRandom& random, const RoadRange& range) {
    return random.Uniform(range.lo, range.hi);
}

/// The last piece that bends, or null.
const TrackPiece* LastBend(const std::vector<TrackPiece>& pieces) {
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        if (it->curvature != 0) return &*it;
    return nullptr;
}

} // namespace

TrackPiece Piece(TrackPieceKind kind, double length, double k) {
    TrackPiece p;
    p.kind = kind;
    p.samples = std::max(1, int(std::lrint(length / Road::sampleSpacing)));
    p.curvature = k;
    return p;
}

TrackPiece Bend(TrackPieceKind kind, double radius, double angle, int hand) {
    TrackPiece p = Piece(kind, radius * angle / degrees, hand / radius);
    p.radius = radius;
    p.angle = angle;
    p.hand = hand;
    return p;
}

std::vector<TrackPiece> Propose(const LandRoad& land, TrackRandom& random,
                                const std::vector<TrackPiece>& pieces, double heading, double grown) {
    enum { straight, sweep, tight, hairpin };
    std::array<double, 4> w{land.straightWeight, land.sweepWeight, land.tightWeight, land.hairpinWeight};
    const TrackPiece* last = pieces.empty() ? nullptr : &pieces.back();
    // Hairpins keep another macro between them, and none comes in the first 60 units.
    bool recentPin = grown < 60;
    for (std::size_t i = pieces.size() >= 2 ? pieces.size() - 2 : 0; i < pieces.size(); ++i)
        if (pieces[i].kind == TrackPieceKind::Hairpin || pieces[i].kind == TrackPieceKind::Flare)
            recentPin = true;
    if (recentPin) w[hairpin] = 0;
    if (last && last->kind == TrackPieceKind::Straight) {
        w[straight] = 0; // never two straights in a row
        // A long straight ends in a real braking point rather than a gentle sweep.
        if (last->samples * Road::sampleSpacing > 50) w[sweep] *= 0.3;
    }
    const std::size_t kind = random.Choose(w);

    // Bends alternate into S-chains and steer the road back towards its base heading.
    const double headingDeg = heading * degrees;
    const double towardsBase = 0.5 - 0.45 * std::clamp(headingDeg / land.maxHeading, -1.0, 1.0);
    int hand = random.Unit() < towardsBase ? 1 : -1;
    const TrackPiece* lastBend = LastBend(pieces);
    if (lastBend && random.Unit() < land.alternate && std::abs(headingDeg) < 0.6 * land.maxHeading)
        hand = -lastBend->hand;

    if (kind == straight) return {Piece(TrackPieceKind::Straight, Draw(random, land.straightLength), 0)};
    if (kind == hairpin) {
        // A switchback: the pin turns back towards the base heading.
        hand = headingDeg > 15 ? -1 : (headingDeg < -15 ? 1 : hand);
        const double radius = Draw(random, land.hairpinRadius), angle = Draw(random, land.hairpinAngle);
        std::vector<TrackPiece> out;
        if (random.Unit() < 0.5) // a set-up flare: out wide before the pin
            out.push_back(Bend(TrackPieceKind::Flare, random.Uniform(14, 25), random.Uniform(15, 30), -hand));
        out.push_back(Piece(TrackPieceKind::Straight, random.Uniform(4, 8), 0));
        out.push_back(Bend(TrackPieceKind::Hairpin, radius, angle, hand));
        out.push_back(Piece(TrackPieceKind::Straight, random.Uniform(2, 5), 0));
        // The exit flare bends the second leg away from the first: without it the legs stay 2R apart.
        out.push_back(Bend(TrackPieceKind::Flare, random.Uniform(10, 20), random.Uniform(35, 70), -hand));
        return out;
    }
    const bool isTight = kind == tight;
    const double radius = Draw(random, isTight ? land.tightRadius : land.sweepRadius);
    const double angle = Draw(random, isTight ? land.tightAngle : land.sweepAngle);
    std::vector<TrackPiece> out;
    // A same-hand bend that tightens sharply gets a breather first.
    if (lastBend && lastBend->hand == hand && radius < 0.7 * lastBend->radius && last->curvature != 0)
        out.push_back(Piece(TrackPieceKind::Straight, random.Uniform(8, 14), 0));
    // Two tight bends of opposite hands get a short link between them.
    if (last && last->curvature != 0 && last->hand != hand && isTight && last->radius < 13)
        out.push_back(Piece(TrackPieceKind::Straight, random.Uniform(3, 7), 0));
    out.push_back(Bend(isTight ? TrackPieceKind::Tight : TrackPieceKind::Sweep, radius, angle, hand));
    return out;
}

} // namespace RoadGrammar
