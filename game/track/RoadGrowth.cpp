/*
 * Grows a road macro by macro, keeping it clear of its own earlier parts. Each proposal is laid
 * out as points, tested against the heading limit and a grid of accepted points, then appended or
 * dropped. When the tries run out, the newest macros are undone and growth resumes from there. The
 * points, the pieces and the two lists of sizes describe the same road and must grow and shrink
 * together.
 */
#include "game/track/RoadGrowth.h"

#include "game/track/RoadGrammar.h"
#include "game/track/TrackRandom.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>

namespace RoadGrowth {
namespace {

// A position on the ground, with the heading in radians and s the distance along the road.
struct Point {
    double x, z, heading, s;
};

/// Samples of `macro` laid on from `from` (excluded).
std::vector<Point> Lay(const std::vector<TrackPiece>& macro, Point from) {
    std::vector<Point> points;
    const double ds = Road::sampleSpacing;
    for (const TrackPiece& piece : macro)
        for (int i = 0; i < piece.samples; ++i) {
            // The same midpoint step as the generator's integration, but on unsmoothed curvature.
            const double mid = from.heading + piece.curvature * ds / 2;
            from.x += std::sin(mid) * ds;
            from.z += std::cos(mid) * ds;
            from.heading += piece.curvature * ds;
            from.s += ds;
            points.push_back(from);
        }
    return points;
}

/// Sample indices by cell of `growingClearance` units. Cells keep indices of samples that a backtrack
/// removed; lookups skip indices past the live samples, and a re-laid index is also filed in its new
/// cell, so a stale entry costs a distance test, never a wrong answer.
class SampleHash {
public:
    void Add(int index, double x, double z) { cells[Key(Cell(x), Cell(z))].push_back(index); }
    template <class F> bool AnyNear(double x, double z, F&& hit) const {
        const std::int64_t cx = Cell(x), cz = Cell(z);
        // Cells are as wide as the clearance, so anything closer lies at most one cell away.
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = cells.find(Key(cx + dx, cz + dz));
                if (it == cells.end()) continue;
                for (int j : it->second)
                    if (hit(j)) return true;
            }
        return false;
    }

private:
    static std::int64_t Cell(double v) { return std::int64_t(std::floor(v / growingClearance)); }
    static std::uint64_t Key(std::int64_t x, std::int64_t z) {
        return (std::uint64_t(x) << 32) ^ (std::uint64_t(z) & 0xffffffffu);
    }
    std::unordered_map<std::uint64_t, std::vector<int>> cells;
};

} // namespace

std::optional<std::vector<TrackPiece>> Grow(const LandRoad& land, TrackRandom& random, double length) {
    std::vector<TrackPiece> pieces{RoadGrammar::Piece(TrackPieceKind::Straight, random.Uniform(15, 22), 0)};
    // The start point belongs to no piece, so the line holds one point more than the pieces have
    // samples.
    std::vector<Point> line{{0, 0, 0, 0}};
    for (const Point& p : Lay(pieces, line.front()))
        line.push_back(p);
    SampleHash hash;
    for (std::size_t i = 0; i < line.size(); ++i)
        hash.Add(int(i), line[i].x, line[i].z);
    std::vector<std::size_t> marks{line.size()}, macros{pieces.size()}; // sizes after each macro
    // The grammar only leans bends back towards the base heading; this is the hard limit, 170
    // degrees for a maxHeading of 150. It is tested at a macro's end, not within it.
    const double limitDeg = land.maxHeading + 20;
    const double clearance2 = growingClearance * growingClearance;
    int failures = 0;
    while (line.back().s < length) {
        std::vector<TrackPiece> macro;
        std::vector<Point> laid;
        bool found = false;
        // Rejected proposals still use up random numbers, so the next try differs.
        for (int attempt = 0; attempt < triesPerStep && !found; ++attempt) {
            macro = RoadGrammar::Propose(land, random, pieces, line.back().heading, line.back().s);
            laid = Lay(macro, line.back());
            if (std::abs(laid.back().heading * 180 / std::numbers::pi) > limitDeg) continue;
            const int live = int(line.size());
            found = true;
            for (const Point& p : laid) {
                const bool blocked = hash.AnyNear(p.x, p.z, [&](int j) {
                    // Skips entries left by undone macros, and road just behind the point, which
                    // is close by nature. A macro's points are not compared with each other, as
                    // they are filed only once it is accepted.
                    if (j >= live || line[std::size_t(j)].s > p.s - neighbourArc) return false;
                    const double dx = line[std::size_t(j)].x - p.x, dz = line[std::size_t(j)].z - p.z;
                    return dx * dx + dz * dz < clearance2;
                });
                if (blocked) {
                    found = false;
                    break;
                }
            }
        }
        if (found) {
            for (const Point& p : laid) {
                hash.Add(int(line.size()), p.x, p.z);
                line.push_back(p);
            }
            pieces.insert(pieces.end(), macro.begin(), macro.end());
            marks.push_back(line.size());
            macros.push_back(pieces.size());
            continue;
        }
        // Failures add up over the whole growth and are not reset by progress, which bounds the
        // backtracking. Fewer than three marks means there are not two macros to undo after the
        // opening straight.
        if (++failures > maxFailures || marks.size() < 3) return std::nullopt;
        for (int undo = 0; undo < 2 && marks.size() > 1; ++undo) {
            marks.pop_back();
            macros.pop_back();
        }
        // The last mark left gives the sizes to return to; the grid is not cleaned.
        line.resize(marks.back());
        pieces.resize(macros.back());
    }
    // The last macro is kept whole, so the road may run past the length asked for.
    return pieces;
}

} // namespace RoadGrowth
