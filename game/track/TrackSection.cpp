/*
 * Cuts one section out of a map's road and rebases it to its own origin, and turns a section round
 * for the opposite direction.
 */
#include "game/track/TrackSection.h"

#include "game/track/TrackRandom.h"
#include "platform/math/Mathf.h"

#include <cmath>

std::vector<RoadSample> TrackSection::Reversed() const {
    std::vector<RoadSample> out(samples.rbegin(), samples.rend());
    const float length = Length();
    for (RoadSample& s : out) {
        s.heading += platform::Mathf::PI;
        s.curvature = -s.curvature;
        s.bank = -s.bank;
        s.grade = -s.grade;
        // In a 100-unit section, the sample at 30 ends up at 70.
        s.distance = length - s.distance;
    }
    return out;
}

TrackSection TrackSection::Cut(const RoadLine& line, int map, int section, std::uint64_t mapSeed) {
    TrackSection out;
    out.map = map;
    out.section = section >= 0 && section <= 2 ? section : 3;
    out.land = map / 3;
    // Times 8 leaves room for the section number 0 to 3, so each section mixes a different value;
    // out.section is already normalised here.
    out.seed = TrackRandom::Mix(mapSeed * 8 + std::uint64_t(out.section));
    const auto [first, last] = line.Span(out.section);
    const RoadSample& start = line.samples[std::size_t(first)];
    const double c = std::cos(double(start.heading)), s = std::sin(double(start.heading));
    out.samples.reserve(std::size_t(last - first + 1));
    for (int i = first; i <= last; ++i) {
        RoadSample sample = line.samples[std::size_t(i)];
        const double dx = double(sample.position.x - start.position.x),
                     dz = double(sample.position.z - start.position.z);
        // Rotates by the start heading: with heading pi/2, a point 10 units along +X lands at 10
        // along +Z.
        sample.position = {float(dx * c - dz * s), sample.position.y - start.position.y,
                           float(dx * s + dz * c)};
        sample.heading -= start.heading;
        sample.distance -= start.distance;
        out.samples.push_back(sample);
    }
    for (int apex : line.hairpins)
        if (apex >= first && apex <= last) out.hairpins.push_back(apex - first);
    return out;
}
