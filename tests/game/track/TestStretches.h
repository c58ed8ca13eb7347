// Test stretches: TrackSections integrated from curvature profiles (straights, sweeps, tight bends,
// hairpins with their exit flare, grades and banking as the generator makes them), in the scene's frame:
// first sample at the origin heading +Z.
#pragma once

#include "game/catalogue/CatalogueLoader.h"
#include "game/track/MapRoads.h"
#include "game/track/TrackSection.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tracktest {

struct Piece {
    float length; ///< units
    float radius; ///< 0 straight; positive turns right, negative left
    float grade;  ///< dy/ds, negative downhill
};

/// A piece turning `degrees` at `radius` (sign: right positive).
inline Piece Bend(float radius, float degrees, float grade) {
    return {std::fabs(radius) * degrees * platform::Mathf::Deg2Rad, radius, grade};
}

inline TrackSection Integrate(const std::vector<Piece>& pieces, int land, std::uint64_t seed) {
    TrackSection section;
    section.land = land;
    section.map = land * 3;
    section.seed = seed;
    const float ds = Road::sampleSpacing;
    std::vector<float> curvature, grade;
    std::vector<int> hairpinPiece;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const int n = std::max(1, int(std::lround(pieces[k].length / ds)));
        for (int i = 0; i < n; ++i) {
            curvature.push_back(pieces[k].radius == 0 ? 0 : 1 / pieces[k].radius);
            grade.push_back(pieces[k].grade);
            hairpinPiece.push_back(
                std::fabs(pieces[k].radius) > 0 && std::fabs(pieces[k].radius) <= 6 ? int(k) : -1);
        }
    }
    // Two 6-unit box filters on the curvature (clothoid-like transitions, the total turn kept) and
    // one of 20 units on the grade.
    const auto box = [](std::vector<float> v, int half) {
        std::vector<float> out(v.size());
        for (int i = 0; i < int(v.size()); ++i) {
            float sum = 0;
            int count = 0;
            for (int k = i - half; k <= i + half; ++k) {
                sum += v[std::size_t(std::clamp(k, 0, int(v.size()) - 1))];
                ++count;
            }
            out[std::size_t(i)] = sum / float(count);
        }
        return out;
    };
    curvature = box(box(curvature, 6), 6);
    grade = box(grade, 20);
    std::vector<float> bank(curvature.size());
    for (std::size_t i = 0; i < curvature.size(); ++i)
        bank[i] = std::clamp(6.0f * 12 * curvature[i], -6.0f, 6.0f);
    bank = box(bank, 10);
    RoadSample s;
    for (std::size_t i = 0; i < curvature.size(); ++i) {
        s.curvature = curvature[i];
        s.grade = grade[i];
        s.bank = bank[i];
        section.samples.push_back(s);
        // Step to the next sample: half the turn before, half after.
        s.heading += curvature[i] * ds / 2;
        s.position = s.position + platform::Vector3{std::sin(s.heading), grade[i], std::cos(s.heading)} * ds;
        s.heading += curvature[i] * ds / 2;
        s.distance += ds;
    }
    // Hairpin apexes: the sharpest sample of each hairpin piece.
    for (std::size_t i = 0; i < hairpinPiece.size();) {
        if (hairpinPiece[i] < 0) {
            ++i;
            continue;
        }
        std::size_t best = i, j = i;
        for (; j < hairpinPiece.size() && hairpinPiece[j] == hairpinPiece[i]; ++j)
            if (std::fabs(curvature[j]) > std::fabs(curvature[best])) best = j;
        section.hairpins.push_back(int(best));
        i = j;
    }
    return section;
}

/// Forest-like: sweeps, a hairpin with its exit flare, a tight S, another hairpin the other way.
inline TrackSection Switchbacks(int land = 0, std::uint64_t seed = 17) {
    return Integrate({{20, 0, -0.06f},
                      Bend(30, 60, -0.09f),
                      {10, 0, -0.1f},
                      Bend(-5, 170, -0.04f),
                      {4, 0, -0.08f},
                      Bend(15, 55, -0.09f),
                      {22, 0, -0.1f},
                      Bend(9, 80, -0.1f),
                      {6, 0, -0.1f},
                      Bend(-11, 70, -0.1f),
                      {24, 0, -0.11f},
                      Bend(4.5f, 175, -0.04f),
                      {3, 0, -0.08f},
                      Bend(-14, 60, -0.1f),
                      {30, 0, -0.12f},
                      Bend(-40, 50, -0.08f),
                      {25, 0, -0.05f}},
                     land, seed);
}

/// Canyon-like: long straights joined by sweeps and a hairpin.
inline TrackSection LongStraights(int land = 1, std::uint64_t seed = 29) {
    return Integrate({{20, 0, -0.05f},
                      {50, 0, -0.11f},
                      Bend(45, 80, -0.1f),
                      {60, 0, -0.12f},
                      Bend(-5.5f, 178, -0.04f),
                      {4, 0, -0.08f},
                      Bend(18, 60, -0.1f),
                      {45, 0, -0.11f},
                      Bend(-25, 70, -0.1f),
                      Bend(10, 70, -0.1f),
                      {40, 0, -0.08f}},
                     land, seed);
}

/// Night-like: short, twisty, tight bends chained by short links.
inline TrackSection Twisty(int land = 2, std::uint64_t seed = 41) {
    return Integrate({{18, 0, -0.05f},
                      Bend(8, 90, -0.08f),
                      {5, 0, -0.09f},
                      Bend(-6, 120, -0.08f),
                      {7, 0, -0.1f},
                      Bend(10, 100, -0.09f),
                      {12, 0, -0.1f},
                      Bend(-4, 165, -0.04f),
                      {4, 0, -0.07f},
                      Bend(12, 60, -0.09f),
                      {15, 0, -0.1f},
                      Bend(20, 80, -0.09f),
                      Bend(-7, 110, -0.09f),
                      {20, 0, -0.06f}},
                     land, seed);
}

/// A straight of `length` on a gentle downhill (for driving into the rails).
inline TrackSection Straight(float length, int land = 0) {
    return Integrate({{length, 0, -0.02f}}, land, 3);
}

struct NamedStretch {
    std::string name;
    TrackSection section;
};

/// Sections A, B and C of the nine shipped maps, as the generator makes them from the catalogue.
inline std::vector<NamedStretch> MapSections() {
    std::vector<NamedStretch> out;
    auto catalogue = LoadCatalogue("content");
    if (!catalogue || !MapRoads::Build(catalogue->maps)) return out;
    for (int map = 0; map < 9; ++map)
        for (int section = 0; section < 3; ++section)
            out.push_back({"Map" + std::to_string(map) + "ABC"[section], MapRoads::Section(map, section)});
    return out;
}

/// The hand-made stretches, then every shipped map's sections.
inline const std::vector<NamedStretch>& AllStretches() {
    static const std::vector<NamedStretch> all = [] {
        std::vector<NamedStretch> list = {{"Switchbacks", Switchbacks()},
                                          {"LongStraights", LongStraights()},
                                          {"Twisty", Twisty()},
                                          {"SwitchbacksNight", Switchbacks(2, 5)},
                                          {"TwistyCanyon", Twisty(1, 9)}};
        for (NamedStretch& s : MapSections())
            list.push_back(std::move(s));
        return list;
    }();
    return all;
}

} // namespace tracktest
