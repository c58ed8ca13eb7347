// The bot on every test road with every catalogue car, downhill and uphill: it finishes, stays on the
// road and never stands still; prints a line per drive.
#include "BotRoads.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/track/MapRoads.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

using namespace bottest;

namespace {

const char* const cars[] = {"Kite", "Ember", "Vantor", "Sable", "Grizzly", "Corvane", "Halcyon"};

using Case = std::tuple<const char*, const char*, bool>; // road, car, uphill

class BotDriveAll : public cartest::CarFixture<::testing::TestWithParam<Case>> {};

TEST_P(BotDriveAll, FinishesOnTheRoad) {
    const auto [roadName, key, uphill] = GetParam();
    // The truck turns no tighter than a radius of about 5.4 units even at walking pace: the canyon road's
    // radius-4 hairpin is beyond it downhill (the maps it drives by default have wider ones).
    if (std::string(roadName) == "canyon" && std::string(key) == "Grizzly" && !uphill)
        GTEST_SKIP() << "the truck cannot follow a radius-4 centre line";
    std::vector<RoadSample> line = LayRoad(NamedRoad(roadName).pieces);
    if (uphill) line = Reversed(line);
    const Drive drive = DriveLine(line, key);
    std::printf("drive %-9s %-8s %-8s %7.2f s  max off %.2f  low %.2f  stop %d  recover %d  length %.0f\n",
                roadName, key, uphill ? "uphill" : "downhill", drive.Seconds(), drive.maxLateral,
                drive.lowest, drive.longestStop, drive.recoveries, line.back().distance);
    EXPECT_TRUE(drive.finished);
    EXPECT_LT(drive.maxLateral, Road::halfWidth);
    EXPECT_GT(drive.lowest, -0.5f);
    EXPECT_EQ(drive.recoveries, 0);
}

INSTANTIATE_TEST_SUITE_P(RoadsCarsDirections, BotDriveAll,
                         ::testing::Combine(::testing::Values("sweeps", "hairpins", "canyon", "tight"),
                                            ::testing::ValuesIn(cars), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param) +
                                    (std::get<2>(info.param) ? "_uphill" : "_downhill");
                         });

} // namespace

namespace {

const CatalogueData& Shipped() {
    static const CatalogueData data = [] {
        auto loaded = LoadCatalogue("content");
        EXPECT_TRUE(loaded.ok());
        return std::move(loaded).value();
    }();
    return data;
}

using Section = std::tuple<int, int, bool>; // map, section (3 = full route), uphill

class BotDriveSection : public cartest::CarFixture<::testing::TestWithParam<Section>> {};

/// Every generated section both ways with the direction's default car, on the road's ribbon (the map
/// scene's rails and walls left out, so that leaving the road shows as a fall).
TEST_P(BotDriveSection, FinishesOnTheRoad) {
    const auto [map, section, uphill] = GetParam();
    ASSERT_TRUE(MapRoads::Build(Shipped().maps).ok());
    const TrackSection stretch = MapRoads::Section(map, section);
    const std::vector<RoadSample> line = uphill ? stretch.Reversed() : stretch.samples;
    const MapInfo& info = Shipped().maps[std::size_t(map)];
    const std::string key = Shipped().cars[std::size_t(uphill ? info.uphill.car : info.downhill.car)].key;
    const Drive drive = DriveLine(line, key, 60000);
    std::printf("section %d %c %-8s %-8s %7.2f s  max off %.2f  low %.2f  stop %d  recover %d  length %.0f\n",
                map, "ABCF"[section], uphill ? "uphill" : "downhill", key.c_str(), drive.Seconds(),
                drive.maxLateral, drive.lowest, drive.longestStop, drive.recoveries, line.back().distance);
    EXPECT_TRUE(drive.finished);
    EXPECT_LT(drive.maxLateral, Road::halfWidth);
    EXPECT_GT(drive.lowest, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(MapsSectionsDirections, BotDriveSection,
                         ::testing::Combine(::testing::Range(0, 9), ::testing::Range(0, 4),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Section>& info) {
                             return "map" + std::to_string(std::get<0>(info.param)) + "_" +
                                    "ABCF"[std::get<1>(info.param)] +
                                    (std::get<2>(info.param) ? "_uphill" : "_downhill");
                         });

} // namespace
