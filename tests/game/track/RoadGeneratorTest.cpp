// The road generator on the nine shipped maps: the same road from the same seed, clearance between the
// parts of a road, the limits of grade, drop, bank and radius, the estimated times of every section in
// both directions, the sections' placement in their scenes, and each land's character.
#include "game/track/RoadGenerator.h"

#include "game/catalogue/CatalogueLoader.h"
#include "game/scenes/GameContent.h"
#include "game/track/LapEstimate.h"
#include "game/track/MapRoads.h"
#include "game/track/RoadChecks.h"
#include "game/track/TrackSection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>
#include <unistd.h>

namespace {

const CatalogueData& Shipped() {
    static const CatalogueData data = [] {
        auto loaded = LoadCatalogue("content");
        EXPECT_TRUE(loaded) << loaded.error();
        return std::move(loaded).value();
    }();
    return data;
}

const RoadLine& Line(int map) {
    static const std::vector<RoadLine> lines = [] {
        std::vector<RoadLine> out;
        for (const MapInfo& info : Shipped().maps) {
            auto line = RoadGenerator::Generate(info.track);
            EXPECT_TRUE(line) << info.name << ": " << line.error();
            out.push_back(line ? std::move(line).value() : RoadLine{});
        }
        return out;
    }();
    return lines[std::size_t(map)];
}

/// FNV-1a over the samples' positions, bank and grade to a tenth of a millimetre of a unit.
std::uint64_t Digest(const RoadLine& line) {
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](float v) {
        const auto q = std::int64_t(std::nearbyint(double(v) * 1e4));
        for (int b = 0; b < 8; ++b) {
            h ^= std::uint64_t(q >> (8 * b)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    for (const RoadSample& s : line.samples) {
        add(s.position.x), add(s.position.y), add(s.position.z), add(s.bank), add(s.grade);
    }
    return h;
}

class ShippedRoad : public testing::TestWithParam<int> {
protected:
    const RoadLine& line() const { return Line(GetParam()); }
};

TEST_P(ShippedRoad, IsTheSameRoadEveryTime) {
    const MapInfo& info = Shipped().maps[std::size_t(GetParam())];
    auto again = RoadGenerator::Generate(info.track);
    ASSERT_TRUE(again);
    EXPECT_EQ(Digest(*again), Digest(line()));
    // Pinned across runs and machines: a change here changes the roads under the players' records.
    static constexpr std::uint64_t pinned[] = {
        14947769271877379766ull, 10224297007709308508ull, 2458996507952273055ull,
        10637765421063948929ull, 5080544449899566453ull,  12143609827866718874ull,
        17609642303696626116ull, 10725852880051172957ull, 9044292696262051182ull};
    EXPECT_EQ(Digest(line()), pinned[GetParam()]) << std::hex << Digest(line());
}

TEST_P(ShippedRoad, KeepsItsPartsApart) {
    EXPECT_GE(RoadChecks::MinSeparation(line().samples), RoadChecks::minSeparation);
}

TEST_P(ShippedRoad, StaysWithinTheLimits) {
    const RoadLine& l = line();
    EXPECT_TRUE(RoadChecks::Check(l).empty()) << RoadChecks::Check(l).front();
    for (const RoadSample& s : l.samples) {
        ASSERT_LE(std::abs(s.grade), 0.12f + 1e-6f) << s.distance;
        ASSERT_LE(std::abs(s.bank), 6.0f + 1e-4f) << s.distance;
        ASSERT_LE(std::abs(s.curvature), 0.25f + 1e-6f) << s.distance;
        // The road tilts into its bends.
        if (std::abs(s.bank) > 1) {
            ASSERT_GT(s.bank * s.curvature, 0) << s.distance;
        }
    }
    const float drop = l.samples.front().position.y - l.samples.back().position.y;
    EXPECT_GE(drop, 100);
    EXPECT_LE(drop, 250);
    for (std::size_t p = 0; p <= std::size_t(l.pieceOf.back()); ++p)
        if (l.pieces[p].kind == TrackPieceKind::Hairpin) {
            EXPECT_GE(l.pieces[p].radius, 4);
            EXPECT_LE(l.pieces[p].radius, 6);
            EXPECT_GE(l.pieces[p].angle, 150);
            EXPECT_LE(l.pieces[p].angle, 180);
        }
}

TEST_P(ShippedRoad, EverySectionTakesItsTimeBothWays) {
    const auto times = RoadChecks::EstimateTimes(line());
    for (int s = 0; s < 4; ++s) {
        const double lo = s == 3 ? 90 : 30, hi = s == 3 ? 150 : 50;
        for (double t : {times[std::size_t(s)].downhill, times[std::size_t(s)].uphill}) {
            EXPECT_GE(t, lo) << "section " << s;
            EXPECT_LE(t, hi) << "section " << s;
        }
    }
}

TEST_P(ShippedRoad, SectionsStartAtTheSceneOriginAndAddUp) {
    const RoadLine& l = line();
    float sum = 0;
    for (int s = 0; s < 4; ++s) {
        const TrackSection section = TrackSection::Cut(l, GetParam(), s, 7);
        ASSERT_GT(section.samples.size(), 100u);
        const RoadSample& start = section.samples.front();
        EXPECT_EQ(start.position, platform::Vector3::zero);
        EXPECT_EQ(start.heading, 0);
        EXPECT_EQ(start.distance, 0);
        // The next sample lies straight ahead on +Z: the car template's heading.
        EXPECT_NEAR(section.samples[1].position.x, 0, 1e-3);
        EXPECT_GT(section.samples[1].position.z, 0.49f);
        // Distances and heights carry over from the road, only shifted.
        const auto [a, b] = l.Span(s);
        EXPECT_FLOAT_EQ(section.Length(),
                        l.samples[std::size_t(b)].distance - l.samples[std::size_t(a)].distance);
        EXPECT_NEAR(section.samples.back().position.y,
                    l.samples[std::size_t(b)].position.y - l.samples[std::size_t(a)].position.y, 1e-3);
        // Shapes are kept: the distance between first and last sample is the road's.
        const platform::Vector3 chord =
            l.samples[std::size_t(b)].position - l.samples[std::size_t(a)].position;
        EXPECT_NEAR((section.samples.back().position - start.position).magnitude(), chord.magnitude(), 2e-3);
        if (s < 3)
            sum += section.Length();
        else
            EXPECT_FLOAT_EQ(sum, section.Length());
    }
    for (int c = 1; c <= 2; ++c) {
        const int cut = l.cuts[std::size_t(c)];
        EXPECT_LT(RoadChecks::MaxCurvatureNear(l, cut, 5), 1.0 / 60) << "cut " << c;
        for (int apex : l.hairpins)
            EXPECT_GE(std::abs(l.samples[std::size_t(apex)].distance - l.samples[std::size_t(cut)].distance),
                      30);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, ShippedRoad, testing::Range(0, 9));

TEST(Road, UphillIsTheSameStretchDrivenFromTheBottom) {
    const TrackSection section = TrackSection::Cut(Line(4), 4, 1, 7);
    const std::vector<RoadSample> up = section.Reversed();
    ASSERT_EQ(up.size(), section.samples.size());
    EXPECT_EQ(up.front().position, section.samples.back().position);
    EXPECT_EQ(up.back().position, section.samples.front().position);
    EXPECT_EQ(up.front().distance, 0);
    EXPECT_FLOAT_EQ(up.back().distance, section.Length());
    // Uphill climbs, and a right-hand bend going down is a left-hand one going up, banked the same way.
    EXPECT_GT(up.back().position.y, up.front().position.y);
    const std::size_t i = 300, j = up.size() - 1 - i;
    EXPECT_EQ(up[j].curvature, -section.samples[i].curvature);
    EXPECT_EQ(up[j].SurfaceRight().y, -section.samples[i].SurfaceRight().y);
    // Heading points the way the uphill driver goes.
    const platform::Vector3 along = up[j + 1].position - up[j].position;
    EXPECT_GT(platform::Vector3::Dot(along, up[j].Forward()), 0.45f);
}

TEST(Road, LandsHaveTheirCharacter) {
    struct Land {
        std::size_t hairpins = 0;
        double longestStraight = 0, length = 0, time = 0;
    } lands[3];
    for (int m = 0; m < 9; ++m) {
        const RoadLine& l = Line(m);
        Land& land = lands[m / 3];
        land.hairpins += l.hairpins.size();
        for (std::size_t p = 0; p <= std::size_t(l.pieceOf.back()); ++p)
            if (l.pieces[p].kind == TrackPieceKind::Straight)
                land.longestStraight = std::max(land.longestStraight, l.pieces[p].samples * 0.5);
        land.length += l.Length();
        land.time += RoadChecks::EstimateTimes(l)[3].downhill;
    }
    // The canyon has the most hairpins and the longest straight; the night road is the slowest.
    EXPECT_GT(lands[1].hairpins, lands[0].hairpins);
    EXPECT_GT(lands[1].hairpins, lands[2].hairpins);
    EXPECT_GT(lands[1].longestStraight, lands[0].longestStraight);
    EXPECT_GT(lands[1].longestStraight, lands[2].longestStraight);
    const auto speed = [](const Land& l) { return l.length / l.time; };
    EXPECT_LT(speed(lands[2]), speed(lands[0]));
    EXPECT_LT(speed(lands[2]), speed(lands[1]));
}

/// Samples of a flat line laid from constant-curvature pieces (length, curvature).
std::vector<RoadSample> Lay(std::initializer_list<std::pair<double, double>> pieces) {
    std::vector<RoadSample> out(1);
    double x = 0, z = 0, heading = 0, s = 0;
    for (const auto& [length, k] : pieces)
        for (int i = 0; i < int(length / 0.5); ++i) {
            const double mid = heading + k * 0.25;
            x += std::sin(mid) * 0.5, z += std::cos(mid) * 0.5, heading += k * 0.5, s += 0.5;
            RoadSample sample;
            sample.position = {float(x), 0, float(z)};
            sample.heading = float(heading);
            sample.curvature = float(k);
            sample.distance = float(s);
            out.push_back(sample);
        }
    return out;
}

TEST(Road, HairpinLegsWithoutAnExitFlareBreakTheClearance) {
    const double pin = std::numbers::pi * 5; // R 5, 180 degrees
    // The legs of the pin run 10 units apart: too close.
    EXPECT_LT(RoadChecks::MinSeparation(Lay({{30, 0}, {pin, 0.2}, {60, 0}})), 12);
    // A flare of the other hand right after the pin takes the second leg away from the first.
    EXPECT_GE(RoadChecks::MinSeparation(Lay({{30, 0}, {pin, 0.2}, {3, 0}, {15 * 1.2, -1.0 / 15}, {60, 0}})),
              12);
}

TEST(Road, LapEstimateBrakesForBendsAndFeelsTheSlope) {
    // 200 units straight, then a bend of radius 8: the car arrives at sqrt(8 x 8) = 8 units per second.
    std::vector<double> k(400, 0.0), slope(400, 0.0);
    std::fill(k.begin() + 380, k.end(), 1.0 / 8);
    const LapEstimate::Profile flat = LapEstimate::Run(k, slope);
    EXPECT_NEAR(flat.speed[390], 8, 1e-9);
    EXPECT_GT(*std::max_element(flat.speed.begin(), flat.speed.end()), 15);
    std::fill(slope.begin(), slope.end(), -0.1);
    EXPECT_LT(LapEstimate::Run(k, slope).Total(), flat.Total()); // downhill is quicker
    std::fill(slope.begin(), slope.end(), 0.1);
    EXPECT_GT(LapEstimate::Run(k, slope).Total(), flat.Total());
}

TEST(Road, ContentWhoseSeedGivesNoRoadStopsTheStart) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zarn-roads-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* file : {"cars.json", "maps.json", "lands.json"})
        fs::copy_file(fs::path("content") / file, dir / file, fs::copy_options::overwrite_existing);
    nlohmann::json maps = nlohmann::json::parse(std::ifstream(dir / "maps.json"));
    // The forest's full route asked to take 400 s: no section can then take 30 to 50 s.
    maps["roads"][0]["fullRouteTime"] = {400, 400};
    std::ofstream(dir / "maps.json") << maps.dump(2);
    const platform::Status loaded = GameContent::Load(dir.string());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().rfind((dir / "maps.json").string() + ": maps[0].seed (", 0), 0u)
        << loaded.error();
    EXPECT_NE(loaded.error().find("gives no road"), std::string::npos) << loaded.error();
    fs::remove_all(dir);
    // The shipped content still loads (and leaves the catalogue and roads for the other tests).
    ASSERT_TRUE(GameContent::Load("content"));
    EXPECT_NE(MapRoads::Get(8), nullptr);
}

} // namespace
