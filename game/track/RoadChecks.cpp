/*
 * Measures a finished road and turns each broken limit into a sentence. Check gathers the results
 * of the other functions: separation from a grid search, times from the lap estimate run both
 * ways, and curvature around the cuts. Nothing here changes the road, so a caller can drop a
 * failing one and try another.
 */
#include "game/track/RoadChecks.h"

#include "game/track/LapEstimate.h"
#include "game/track/RoadGenerator.h"
#include "game/track/RoadGrowth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace RoadChecks {
namespace {

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    // The arguments are doubles, so formats may use only floating-point conversions; snprintf
    // ignores the spare ones and cuts a text at 159 characters.
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

const char* sectionNames[] = {"A", "B", "C", "the full route"};

} // namespace

// Each sample is compared with the earlier ones in its own grid cell and the eight around it.
// Cells are as wide as the wanted clearance, so no pair closer than that is missed, but a result
// above it is not the true minimum: with no neighbours in reach it stays 1e9.
double MinSeparation(const std::vector<RoadSample>& samples) {
    std::unordered_map<std::uint64_t, std::vector<int>> cells;
    const auto cell = [](float v) { return std::int64_t(std::floor(double(v) / minSeparation)); };
    const auto key = [](std::int64_t x, std::int64_t z) {
        // Each cell number keeps its low 32 bits, so negative cells such as -1 get keys of their
        // own too.
        return (std::uint64_t(x) << 32) ^ (std::uint64_t(z) & 0xffffffffu);
    };
    double best = 1e9;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const platform::Vector3& p = samples[i].position;
        const std::int64_t cx = cell(p.x), cz = cell(p.z);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = cells.find(key(cx + dx, cz + dz));
                if (it == cells.end()) continue;
                for (int j : it->second) {
                    // Samples close along the road are naturally close in space and say nothing
                    // about two parts meeting.
                    if (samples[i].distance - samples[std::size_t(j)].distance <= RoadGrowth::neighbourArc)
                        continue;
                    const platform::Vector3& q = samples[std::size_t(j)].position;
                    // Height is left out, so a road passing over itself counts as touching.
                    best = std::min(best, std::hypot(double(p.x - q.x), double(p.z - q.z)));
                }
            }
        cells[key(cx, cz)].push_back(int(i));
    }
    return best;
}

std::array<Times, 4> EstimateTimes(const RoadLine& line) {
    std::array<Times, 4> out;
    for (int s = 0; s < 4; ++s) {
        const auto [a, b] = line.Span(s);
        std::vector<double> k, slope;
        for (int i = a; i <= b; ++i) {
            k.push_back(line.samples[std::size_t(i)].curvature);
            slope.push_back(line.samples[std::size_t(i)].grade);
        }
        out[std::size_t(s)].downhill = LapEstimate::Run(k, slope).Total();
        // Riding up meets the same samples from the other end, with each slope's sign turned.
        // Curvature keeps its sign, since the estimate uses only its size.
        std::reverse(k.begin(), k.end());
        std::reverse(slope.begin(), slope.end());
        for (double& v : slope)
            v = -v;
        out[std::size_t(s)].uphill = LapEstimate::Run(k, slope).Total();
    }
    return out;
}

double MaxCurvatureNear(const RoadLine& line, int index, double reach) {
    // A reach of 5 units is 10 samples on either side, clipped at the road's ends.
    const int side = int(reach / Road::sampleSpacing), n = int(line.samples.size());
    double c = 0;
    for (int j = std::max(0, index - side); j <= std::min(n - 1, index + side); ++j)
        c = std::max(c, double(std::abs(line.samples[std::size_t(j)].curvature)));
    return c;
}

std::vector<std::string> Check(const RoadLine& line) {
    std::vector<std::string> broken;
    if (line.samples.size() < 2) return {"the road has no length"};
    const double separation = MinSeparation(line.samples);
    if (separation < minSeparation)
        broken.push_back(Format("two parts of the road come within %.1f units of each other", separation));
    double grade = 0, bank = 0, curvature = 0;
    for (const RoadSample& s : line.samples) {
        grade = std::max(grade, double(std::abs(s.grade)));
        bank = std::max(bank, double(std::abs(s.bank)));
        curvature = std::max(curvature, double(std::abs(s.curvature)));
    }
    // The small allowances absorb the rounding of values stored as floats, so a road exactly at a
    // limit passes.
    if (grade > RoadGenerator::maxGrade + 1e-6) broken.push_back(Format("a grade of %.1f %%", grade * 100));
    if (bank > RoadGenerator::maxBank + 1e-4) broken.push_back(Format("a bank of %.1f degrees", bank));
    if (curvature > 1 / minRadius + 1e-6)
        broken.push_back(Format("a bend of radius %.2f units", 1 / curvature));
    const double drop = double(line.samples.front().position.y - line.samples.back().position.y);
    if (drop < minDrop || drop > maxDrop) broken.push_back(Format("a drop of %.0f units", drop));
    // The piece list may run on past the road's end, so only pieces up to the last sample's are
    // judged. The sizes are the drawn ones, before smoothing.
    for (std::size_t p = 0; p <= std::size_t(line.pieceOf.back()); ++p) {
        const TrackPiece& piece = line.pieces[p];
        if (piece.kind != TrackPieceKind::Hairpin) continue;
        if (piece.radius < hairpinMinRadius || piece.radius > hairpinMaxRadius ||
            piece.angle < hairpinMinAngle || piece.angle > hairpinMaxAngle)
            broken.push_back(
                Format("a hairpin of radius %.1f turning %.0f degrees", piece.radius, piece.angle));
    }
    const std::array<Times, 4> times = EstimateTimes(line);
    for (int s = 0; s < 4; ++s) {
        const double lo = s == 3 ? fullMinTime : sectionMinTime, hi = s == 3 ? fullMaxTime : sectionMaxTime;
        for (double t : {times[std::size_t(s)].downhill, times[std::size_t(s)].uphill})
            if (t < lo || t > hi)
                broken.push_back(std::string(sectionNames[s]) +
                                 Format(" takes %.1f s (%.0f to %.0f wanted)", t, lo, hi));
    }
    // Only the two inner cuts are tested; cuts 0 and 3 are the road's ends. The generator looks
    // for such places but keeps its first guess when it finds none, so this can still fail.
    for (int c = 1; c <= 2; ++c) {
        const int cut = line.cuts[std::size_t(c)];
        if (MaxCurvatureNear(line, cut, cutStraightReach) >= cutMaxCurvature)
            broken.push_back(
                Format("the cut at %.0f units is in a bend", line.samples[std::size_t(cut)].distance));
        for (int apex : line.hairpins)
            if (std::abs(line.samples[std::size_t(apex)].distance - line.samples[std::size_t(cut)].distance) <
                cutHairpinGap)
                broken.push_back(Format("the cut at %.0f units is near a hairpin",
                                        line.samples[std::size_t(cut)].distance));
    }
    return broken;
}

} // namespace RoadChecks
