/*
 * Turns a design into a road by trying numbered attempts until one passes the checks. An attempt
 * grows pieces, smooths them into a centre line, cuts that at the wanted time, then adds height,
 * banking, hairpin apexes and section cuts. The order matters: the climb needs the final length,
 * and the section cuts need the climb. All randomness comes from one stream per seed and attempt,
 * so adding, removing or reordering a draw changes the roads that existing seeds give.
 */
#include "game/track/RoadGenerator.h"

#include "game/track/LapEstimate.h"
#include "game/track/RoadChecks.h"
#include "game/track/RoadGrowth.h"
#include "game/track/TrackRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RoadGenerator {
namespace {

constexpr double ds = Road::sampleSpacing;

/// Samples (in units) of the curvature smoothing: two box filters of 6 units.
constexpr int curvatureWindow = 12;
/// Units within which the full route's end is moved to straight road, and the cuts between sections.
constexpr double endReach = 40, cutReach = 35;

// The lists run in parallel, one entry per sample, and must be shortened together.
struct Line {
    std::vector<double> x, z, heading, k;
    std::vector<int> pieceOf;
};

/// The smoothed centre line of `pieces`: the curvature per interval filtered twice, integrated again;
/// per sample the mean curvature of its two intervals.
Line Integrate(const std::vector<TrackPiece>& pieces) {
    // Needs at least one piece. Smoothing shifts the line away from the one that was tested for
    // clearance during growth, which is why the finished road is measured again.
    std::vector<double> kInterval;
    Line line;
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (int i = 0; i < pieces[p].samples; ++i) {
            kInterval.push_back(pieces[p].curvature);
            line.pieceOf.push_back(int(p));
        }
    // N intervals have N + 1 samples, so the final sample shares the last piece.
    line.pieceOf.push_back(line.pieceOf.back());
    kInterval = LapEstimate::BoxFilter(LapEstimate::BoxFilter(kInterval, curvatureWindow), curvatureWindow);
    line.x = {0}, line.z = {0}, line.heading = {0};
    for (double k : kInterval) {
        // Stepping along the heading halfway through the interval follows a bend more closely than
        // using its starting heading.
        const double mid = line.heading.back() + k * ds / 2;
        line.x.push_back(line.x.back() + std::sin(mid) * ds);
        line.z.push_back(line.z.back() + std::cos(mid) * ds);
        line.heading.push_back(line.heading.back() + k * ds);
    }
    line.k.push_back(kInterval.front());
    for (std::size_t i = 1; i < kInterval.size(); ++i)
        line.k.push_back((kInterval[i - 1] + kInterval[i]) / 2);
    line.k.push_back(kInterval.back());
    return line;
}

// A change of piece index marks a piece's first sample, and half its length further on lies the
// apex: a 40-sample hairpin starting at 300 gives 320. On a shortened line the apex may fall past
// the end, so the caller must filter.
std::vector<int> Apexes(const std::vector<TrackPiece>& pieces, const std::vector<int>& pieceOf) {
    std::vector<int> out;
    for (std::size_t i = 0; i < pieceOf.size(); ++i) {
        const TrackPiece& piece = pieces[std::size_t(pieceOf[i])];
        const bool first = i == 0 || pieceOf[i - 1] != pieceOf[i];
        if (first && piece.kind == TrackPieceKind::Hairpin) out.push_back(int(i) + piece.samples / 2);
    }
    return out;
}

/// `index` moved within `reach` units to the straightest sample (least |curvature| within 5 units, a
/// little in favour of staying put) that is 30 units or more from every hairpin apex.
int Straighten(const std::vector<double>& k, int index, double reach, const std::vector<int>& avoid) {
    const int window = int(reach / ds), n = int(k.size());
    const int near = int(RoadChecks::cutHairpinGap / ds), side = int(RoadChecks::cutStraightReach / ds);
    double best = 1e9;
    // Stays the answer when hairpins rule out every candidate.
    int bestIndex = index;
    for (int i = std::max(1, index - window); i < std::min(n - 2, index + window); ++i) {
        if (std::any_of(avoid.begin(), avoid.end(), [&](int a) { return std::abs(i - a) < near; })) continue;
        double c = 0;
        for (int j = std::max(0, i - side); j < std::min(n, i + side); ++j)
            c = std::max(c, std::abs(k[std::size_t(j)]));
        // Moving 25 samples (12.5 units) costs 0.01, as much as a bend of radius 100, so a distant
        // spot must be clearly straighter to win.
        c += 0.0004 * std::abs(i - index);
        if (c < best) best = c, bestIndex = i;
    }
    return bestIndex;
}

// Times must ascend. A time beyond the last one gives the last index.
int FirstAtTime(const std::vector<double>& time, double t) {
    const auto it = std::lower_bound(time.begin(), time.end(), t);
    return int(std::min<std::ptrdiff_t>(it - time.begin(), std::ptrdiff_t(time.size()) - 1));
}

template <class T> void Truncate(std::vector<T>& v, std::size_t n) {
    v.resize(std::min(v.size(), n));
}

} // namespace

std::optional<RoadLine> Attempt(const TrackDesign& design, int attempt, std::string* why) {
    const LandRoad& land = design.land;
    TrackRandom random(design.seed, std::uint64_t(attempt));
    const double target = random.Uniform(land.fullRouteTime.lo, land.fullRouteTime.hi);
    // Grows half as much again as the guessed speed needs: 110 s at 15 units per second asks for
    // 2475 units.
    auto pieces = RoadGrowth::Grow(land, random, 1.5 * target * land.speedGuess);
    if (!pieces) {
        if (why) *why = "the road could not grow clear of itself";
        return std::nullopt;
    }
    Line line = Integrate(*pieces);
    // The climb depends on the length, which is not known yet, so the cut is timed as if the road
    // were flat.
    const LapEstimate::Profile flat = LapEstimate::Run(line.k, std::vector<double>(line.k.size(), 0.0));
    if (flat.Total() < target) {
        if (why) *why = "the grown road is too short for the full-route time";
        return std::nullopt;
    }
    // The full route ends on straight road at the land's time.
    const int end =
        Straighten(line.k, FirstAtTime(flat.time, target), endReach, Apexes(*pieces, line.pieceOf));
    const std::size_t n = std::size_t(end) + 1;
    Truncate(line.x, n), Truncate(line.z, n), Truncate(line.heading, n), Truncate(line.k, n),
        Truncate(line.pieceOf, n);

    // The climb: a grade per piece (gentler through hairpins and flares, now and then a breather on a
    // straight), smoothed into vertical curves and scaled to the land's drop.
    std::vector<double> pieceGrade(pieces->size(), 0.0);
    // Only pieces that survive the cut draw a grade. Straights take a second draw for the
    // breather, so the number of draws depends on the pieces.
    for (std::size_t p = 0; p <= std::size_t(line.pieceOf.back()); ++p) {
        double g = random.Uniform(land.grade.lo, land.grade.hi);
        const TrackPieceKind kind = (*pieces)[p].kind;
        if (kind == TrackPieceKind::Hairpin)
            g *= 0.4;
        else if (kind == TrackPieceKind::Flare)
            g *= 0.7;
        else if (kind == TrackPieceKind::Straight && random.Unit() < 0.15)
            g *= 0.25;
        pieceGrade[p] = g;
    }
    std::vector<double> grade(n);
    for (std::size_t i = 0; i < n; ++i)
        grade[i] = pieceGrade[std::size_t(line.pieceOf[i])];
    constexpr int gradeWindow = 40; // 20 units
    grade = LapEstimate::BoxFilter(LapEstimate::BoxFilter(grade, gradeWindow), gradeWindow);
    // Stays 5 units inside the 100 to 250 that the checks accept.
    const double drop =
        std::clamp(double(n) * ds * random.Uniform(land.averageGrade.lo, land.averageGrade.hi), 105.0, 245.0);
    // Capping steep samples loses some of the drop, so each pass scales again and the uncapped
    // ones make it up. With two 100-unit halves at 0.05 and 0.15 and a drop of 20, the second is
    // held at 0.117 while the first rises towards 0.083. A road too short for its drop stays below
    // it. The grades must sum to more than zero, as the factor divides by that sum.
    for (int pass = 0; pass < 8; ++pass) {
        double current = 0;
        for (std::size_t i = 0; i + 1 < n; ++i)
            current += grade[i] * ds;
        const double factor = drop / current;
        for (double& g : grade)
            g = std::min(maxGrade - 0.003, g * factor);
    }
    std::vector<double> y(n, 0.0);
    // Grades are positive downhill up to here; the samples store them negated, as height gained
    // per unit.
    for (std::size_t i = 1; i < n; ++i)
        y[i] = y[i - 1] - grade[i - 1] * ds;

    // Banking into the bends, eased over 10 units.
    std::vector<double> bank(n);
    // Full bank comes at radius 12 or tighter, and radius 24 gets half of it. The sign follows the
    // bend, and averaging clamped values cannot exceed the limit.
    for (std::size_t i = 0; i < n; ++i)
        bank[i] = std::clamp(maxBank * 12 * line.k[i], -maxBank, maxBank);
    bank = LapEstimate::BoxFilter(bank, 20);

    RoadLine out;
    // The list keeps the pieces beyond the cut, so the indices in pieceOf stay valid.
    out.pieces = std::move(*pieces);
    out.pieceOf = line.pieceOf;
    out.targetTime = target;
    out.attempt = attempt;
    out.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        RoadSample& s = out.samples[i];
        s.position = {float(line.x[i]), float(y[i]), float(line.z[i])};
        s.heading = float(line.heading[i]);
        s.curvature = float(line.k[i]);
        s.bank = float(bank[i]);
        s.grade = float(-grade[i]);
        s.distance = float(double(i) * ds);
    }
    for (int a : Apexes(out.pieces, out.pieceOf))
        if (a < int(n) - 1) out.hairpins.push_back(a);

    // Sections at thirds of the downhill time, moved onto straight road away from the hairpins.
    std::vector<double> slope(n);
    for (std::size_t i = 0; i < n; ++i)
        slope[i] = -grade[i];
    // Timed again with the real slopes, since the flat estimate would put the thirds in the wrong
    // places. A 120 s descent is first cut near 40 s and 80 s.
    const LapEstimate::Profile downhill = LapEstimate::Run(line.k, slope);
    out.cuts[0] = 0;
    out.cuts[3] = int(n) - 1;
    for (int c = 1; c <= 2; ++c)
        out.cuts[std::size_t(c)] =
            Straighten(line.k, FirstAtTime(downhill.time, downhill.Total() * c / 3), cutReach, out.hairpins);
    return out;
}

platform::Result<RoadLine> Generate(const TrackDesign& design) {
    std::string last;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        std::string why;
        std::optional<RoadLine> line = Attempt(design, attempt, &why);
        if (line) {
            const std::vector<std::string> broken = RoadChecks::Check(*line);
            if (broken.empty()) return std::move(*line);
            // Only the first broken rule is kept, and the final error reports the last attempt's
            // reason alone.
            why = broken.front();
        }
        last = why;
    }
    return platform::Error{"seed " + std::to_string(design.seed) +
                           " gives no road that passes the checks in " + std::to_string(maxAttempts) +
                           " attempts (the last: " + last + ")"};
}

} // namespace RoadGenerator
