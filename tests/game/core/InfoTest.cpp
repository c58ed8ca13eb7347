// The selection: section numbering, names, the walk to the next section and the reads of the catalogue.
#include "game/core/Info.h"

#include "game/catalogue/Stock.h"
#include "game/core/Library.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>
#include <set>

namespace {

/// Nine maps "M0".."M8" in three lands (the last at night) and three cars; the default car of map m is
/// car m % 3 downhill and (m + 1) % 3 uphill, so a change of default car shows.
CatalogueData SmallCatalogue() {
    CatalogueData data;
    for (const char* key : {"CarA", "CarB", "CarC"}) {
        CarInfo& car = data.cars.emplace_back();
        car.key = key;
        car.id = int(data.cars.size()) - 1;
    }
    for (int land = 0; land < 3; ++land) {
        LandInfo& info = data.lands.emplace_back();
        info.night = land == 2;
        info.fog.distance = {60 + land, 80 + land};
    }
    for (int m = 0; m < 9; ++m) {
        MapInfo& map = data.maps.emplace_back();
        map.name = "M" + std::to_string(m);
        map.landInfo = data.lands[m / 3];
        map.downhill.car = m % 3;
        map.uphill.car = (m + 1) % 3;
        for (int type = 0; type < 2; ++type) {
            MapInfo::Type& t = type == 0 ? map.downhill : map.uphill;
            MapInfo::Section* sections[] = {&t.sectionA, &t.sectionB, &t.sectionC, &t.fullRoute};
            for (int section = 0; section < 4; ++section) // platinum marks the section
                sections[section]->times = {400, 300, 200, 100 + m * 8 + type * 4 + section};
        }
    }
    return data;
}

class InfoTest : public testing::Test {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        Info::Reset();
        stock = &platform::GameObject::Create("Stock").AddComponent<Stock>(SmallCatalogue());
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        Info::Reset();
    }
    static void Select(int map, int type, int section) {
        Info::map = map;
        Info::mapType = type;
        Info::mapSection = section;
    }

    Stock* stock = nullptr;
};

TEST_F(InfoTest, StartsOnTheFirstSectionWithNoCar) {
    EXPECT_EQ(Library::stock, stock);
    EXPECT_EQ(Info::map, 0);
    EXPECT_TRUE(Info::IsDownhill());
    EXPECT_EQ(Info::mapSection, 0);
    EXPECT_FALSE(Info::freeRide);
    EXPECT_EQ(Info::carInfo, nullptr);
    EXPECT_TRUE(Info::awards.empty());
}

TEST_F(InfoTest, MapIdAndSceneIdNumberEverySectionOnce) {
    struct Case {
        int map, type, section, mapId, sceneId;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 2},   // the first section
        {0, 1, 0, 5, 2},   // uphill shares the downhill scene
        {2, 1, 2, 23, 12}, // uphill C of map 2
        {8, 0, 3, 68, 37}, // the last downhill section
        {8, 1, 3, 72, 37}, // the last section and the last scene
    };
    for (const Case& c : cases) {
        Select(c.map, c.type, c.section);
        EXPECT_EQ(Info::MapId(), c.mapId) << c.map << " " << c.type << " " << c.section;
        EXPECT_EQ(Info::MapSceneId(), c.sceneId) << c.map << " " << c.type << " " << c.section;
    }
    std::set<int> ids, scenes;
    for (int map = 0; map < 9; ++map)
        for (int type = 0; type < 2; ++type)
            for (int section = 0; section < 4; ++section) {
                Select(map, type, section);
                ids.insert(Info::MapId());
                scenes.insert(Info::MapSceneId());
            }
    EXPECT_EQ(ids.size(), 72u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 72);
    EXPECT_EQ(scenes.size(), 36u);
    EXPECT_EQ(*scenes.begin(), 2);
    EXPECT_EQ(*scenes.rbegin(), 37);
}

TEST_F(InfoTest, MapNameIsCatalogueNameDirectionAndSection) {
    struct Case {
        int map, type, section;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 0, "M0DA"}, {3, 0, 1, "M3DB"}, {5, 1, 2, "M5UC"},
        {8, 1, 3, "M8UF"}, {4, 2, 0, "M4UA"}, // another type value reads as uphill
        {4, 0, 7, "M4DF"},                    // another section value reads as the full route
    };
    for (const Case& c : cases) {
        Select(c.map, c.type, c.section);
        EXPECT_EQ(Info::MapName(), c.name);
    }
}

TEST_F(InfoTest, GetNextMapWalksSectionsThenMapsAndStopsAtTheLast) {
    Select(2, 1, 0);
    Info::carInfo = &stock->cars[0]; // not map 2's default car, so a reset shows
    Info::GetNextMap();              // A -> B
    EXPECT_EQ(Info::map, 2);
    EXPECT_EQ(Info::mapSection, 1);
    EXPECT_EQ(Info::carInfo, &stock->cars[0]);
    Info::GetNextMap(); // B -> C
    Info::GetNextMap(); // C -> the full route, same car
    EXPECT_EQ(Info::map, 2);
    EXPECT_EQ(Info::mapSection, 3);
    EXPECT_EQ(Info::carInfo, &stock->cars[0]);
    EXPECT_TRUE(Info::IsNextMapExists());

    Info::GetNextMap(); // the full route -> map 3, section A, with map 3's uphill default car
    EXPECT_EQ(Info::map, 3);
    EXPECT_EQ(Info::mapSection, 0);
    EXPECT_EQ(Info::mapType, 1);
    EXPECT_EQ(Info::carInfo, &stock->cars[1]);

    Select(8, 0, 2);
    EXPECT_TRUE(Info::IsNextMapExists());
    Info::GetNextMap();
    EXPECT_EQ(Info::mapSection, 3);
    EXPECT_FALSE(Info::IsNextMapExists());
    Info::GetNextMap(); // the last map's full route changes nothing
    EXPECT_EQ(Info::map, 8);
    EXPECT_EQ(Info::mapSection, 3);
    EXPECT_EQ(Info::mapType, 0);
    EXPECT_EQ(Info::carInfo, &stock->cars[1]);
}

TEST_F(InfoTest, ReadsFollowTheSelection) {
    Select(7, 1, 2);
    EXPECT_TRUE(Info::IsNight());
    EXPECT_EQ(Info::LandInfo().fog.distance.x, 62);
    EXPECT_EQ(Info::Section().times[3], 100 + 7 * 8 + 4 + 2);
    EXPECT_EQ(&Info::Map(), &Progress::GetMap(1, 7, 2));
    Info::SetSelectedMapCarInfo();
    EXPECT_EQ(Info::carInfo, &stock->cars[(7 + 1) % 3]);

    Select(5, 0, 0);
    EXPECT_FALSE(Info::IsNight());
    EXPECT_EQ(Info::LandInfo().fog.distance.x, 61);
    EXPECT_EQ(Info::Section().times[3], 100 + 5 * 8);
    EXPECT_EQ(&stock->SelectedMap(), &stock->maps[5]);
}

} // namespace
