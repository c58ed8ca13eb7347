// The catalogue loader: the shipped content loads and keeps its rules; broken content names file and field.
#include "game/catalogue/CatalogueLoader.h"

#include "game/car/Motor.h"
#include "game/catalogue/RequirementLevelAssigner.h"
#include "game/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string shipped = "content"; // tests run in the repository root

// Json::parse throws on malformed text, and a file that cannot be opened reads as empty text,
// which is malformed too. Use this helper only on files known to hold valid JSON; the tests for
// damaged files write them with Write and hand them straight to the loader.
Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// Gives a medal time in thousandths of the platinum time, rounded to the nearest, so that
// whole-number times can be compared with exact ratios. For a platinum time of 14001, a gold of
// 14561 is 1039.997 thousandths and rounds to 1040. The 1000.0 keeps the arithmetic in double;
// platinum must not be zero.
int Ratio1000(int time, int platinum) {
    return int(std::lround(1000.0 * time / platinum));
}

TEST(CatalogueLoader, ShippedContentLoadsAndKeepsItsRules) {
    auto loaded = LoadCatalogue(shipped);
    ASSERT_TRUE(loaded) << loaded.error();
    const CatalogueData& data = *loaded;
    // The counts are asserted, not just expected, because the code below indexes cars[0] and
    // lands[0] to lands[2] directly.
    ASSERT_EQ(data.cars.size(), 7u);
    ASSERT_EQ(data.maps.size(), 9u);
    ASSERT_EQ(data.lands.size(), 3u);

    // Every skin can be painted: its model's paint materials come with it.
    for (const CarInfo& car : data.cars)
        for (const Skin& skin : car.skins)
            EXPECT_TRUE(skin.paintwork.primary) << car.CarName() << " " << skin.model;

    // Lands: 0 and 1 are day lands with fogs of their own, 2 is the night land; a map's land is map / 3.
    EXPECT_FALSE(data.lands[0].night);
    EXPECT_FALSE(data.lands[1].night);
    EXPECT_TRUE(data.lands[2].night);
    EXPECT_FALSE(data.lands[0].fog.color == data.lands[1].fog.color);
    // With nine maps, m >= 6 is the same as m / 3 == 2: map 5 still falls on land 1, and map 6 is
    // the first on land 2.
    for (std::size_t m = 0; m < data.maps.size(); ++m)
        EXPECT_EQ(data.maps[m].landInfo.night, m >= 6) << m;

    // Cars: distinct figures, the handling classes the rules need, plausible wheels; the truck is the
    // biggest.
    std::multiset<DrivingPhysic> physics;
    // Cars with the same top speed and the same acceleration collapse into one entry here, so the
    // size check after the loop fails on a full duplicate. Two cars may still share one of the two
    // figures.
    std::set<std::pair<int, float>> figures;
    // Points into data.cars, which stays unchanged for the whole test. The comparison in the loop
    // is strict, so on a tie the earlier car stays the biggest.
    const CarInfo* biggest = &data.cars[0];
    for (const CarInfo& car : data.cars) {
        SCOPED_TRACE(car.key);
        // A car's Id must equal its position in the vector. The position comes from pointer
        // subtraction, which needs the loop variable to be a reference; a copy would have an
        // unrelated address.
        EXPECT_EQ(car.Id(), &car - data.cars.data());
        physics.insert(car.physic);
        figures.emplace(car.maxSpeed, car.acceleration);
        EXPECT_GE(car.maxSpeed, 140);
        EXPECT_LE(car.maxSpeed, 240);
        EXPECT_GE(car.wheel.size, 0.17f);
        EXPECT_LE(car.wheel.size, 0.2f);
        EXPECT_GE(car.skins.size(), 1u);
        EXPECT_LE(car.skins.size(), 3u);
        for (const Skin& skin : car.skins) {
            EXPECT_GE(skin.colorVariants.size(), 3u);
            EXPECT_LE(skin.colorVariants.size(), 8u);
        }
        // The engine pitch climbs through every gear the motor has, the top gear on its own pair.
        ASSERT_EQ(car.sound.gears.size(), std::size_t(Motor::gears));
        // Starts at the second gear because each pair is compared with the one before it. Both
        // pitches must rise strictly, so two neighbouring gears with an equal value fail.
        for (std::size_t g = 1; g < car.sound.gears.size(); ++g) {
            EXPECT_GT(car.sound.gears[g].x, car.sound.gears[g - 1].x) << "gear " << g;
            EXPECT_GT(car.sound.gears[g].y, car.sound.gears[g - 1].y) << "gear " << g;
        }
        if (car.cameraDistanceMultiplier > biggest->cameraDistanceMultiplier) biggest = &car;
    }
    EXPECT_EQ(figures.size(), data.cars.size());
    // The multiset keeps duplicates, so count gives the number of cars in a class; exactly one is
    // required for each of these three classes.
    EXPECT_EQ(physics.count(DrivingPhysic::Undriftable), 1u);
    EXPECT_EQ(physics.count(DrivingPhysic::Porszak), 1u);
    EXPECT_EQ(physics.count(DrivingPhysic::Truck), 1u);
    EXPECT_EQ(biggest->physic, DrivingPhysic::Truck);

    // Medal times: gold, silver, bronze are x1.04, x1.09, x1.2 of platinum; the full route is about A+B+C.
    for (const MapInfo& map : data.maps) {
        // Type 0 is downhill and type 1 uphill, as GetType reads them.
        for (int type = 0; type < 2; ++type) {
            SCOPED_TRACE(map.name + " " + std::string(MapInfo::GetMapTypeName(type)));
            int sum = 0;
            // Ids 0 to 2 are sections A to C, and id 3 is the full route, so the medal ratios are
            // checked on the full route as well.
            for (int section = 0; section < 4; ++section) {
                // The times run from slowest to fastest: bronze, silver, gold, platinum. Index 3
                // is therefore the divisor in the three ratios.
                const auto& t = map.GetType(type).GetSectionById(section).times;
                EXPECT_EQ(Ratio1000(t[2], t[3]), 1040);
                EXPECT_EQ(Ratio1000(t[1], t[3]), 1090);
                EXPECT_EQ(Ratio1000(t[0], t[3]), 1200);
                // The full route is left out of the sum, which it is compared with below. It is
                // also left out of the minimum, which applies to single sections.
                if (section < 3) {
                    EXPECT_GT(t[3], 14000); // a section lasts tens of seconds
                    sum += t[3];
                }
            }
            const int full = map.GetType(type).fullRoute.times[3];
            // The tolerance is a tenth of the sum: with three sections of 20000 each, a full route
            // from 54000 to 66000 passes.
            EXPECT_NEAR(full, sum, sum * 0.1);
        }
    }
    // The times are zarn-bake's measurements of the bot, no longer estimates.
    EXPECT_EQ(ReadJson(fs::path(shipped) / "maps.json").value("provisional", true), false);

    // Every colour and skin must be reachable below the top account level.
    std::vector<CarInfo> cars = data.cars;
    // Assign writes the levels into the skins, so it gets a copy and the loaded data stays as
    // read. It takes the whole list at once because levels are counted across cars, not within
    // one.
    RequirementLevelAssigner::Assign(cars);
    // Second skins open at 8, 16 ... 56 in car order; third skins are open from the start.
    int secondSkinLevel = 8;
    for (const CarInfo& car : cars) {
        // The loop above accepts a car with one skin, but this one reads skins[1]. The steps of 8
        // also depend on it: a car without a second skin uses up no level, so the cars after it
        // would open 8 levels earlier than expected here.
        ASSERT_GE(car.skins.size(), 2u) << car.key;
        ASSERT_TRUE(car.skins[1].requirementLevel) << car.key;
        EXPECT_EQ(car.skins[1].requirementLevel->skin, secondSkinLevel) << car.key;
        secondSkinLevel += 8;
        if (car.skins.size() > 2) {
            EXPECT_FALSE(car.skins[2].requirementLevel) << car.key;
        }
    }
    for (const CarInfo& car : cars)
        for (const Skin& skin : car.skins) {
            if (!skin.requirementLevel) continue; // skins past the unlockable ones are always open
            EXPECT_LE(skin.requirementLevel->skin, Engine::Account::maxLevel);
            for (auto level : skin.requirementLevel->colorVariants)
                EXPECT_LE(level, Engine::Account::maxLevel);
        }
}

/// A copy of the shipped content in a fresh temporary folder, removed afterwards.
class BrokenContent : public testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { fs::remove_all(dir); }

    // Puts the folder back to the three shipped files. The process id in the name keeps test
    // processes running side by side out of each other's folder; within one process the same path
    // is used again and again.
    void Fresh() {
        dir = fs::temp_directory_path() / ("zarn-catalogue-" + std::to_string(::getpid()));
        // Must come before the copying: copy_file without an overwrite option throws when the
        // target exists. Removing a folder that is not there is no error, so the first call works
        // too.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* file : {"cars.json", "maps.json", "lands.json"})
            fs::copy_file(fs::path(shipped) / file, dir / file);
    }
    // Edits the parsed file and writes it back. The result is still well-formed JSON, so the
    // loader gets past parsing and the refusal comes from its checks of the content.
    void Change(const std::string& file, const std::function<void(Json&)>& change) {
        Json json = ReadJson(dir / file);
        change(json);
        Write(file, json.dump(2));
    }
    // Opening the stream empties the file first, so the text replaces the old content. The
    // temporary stream is closed at the end of the statement, which puts the text on disk before
    // the loader reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

    fs::path dir;
};

TEST_F(BrokenContent, ErrorNamesTheFileAndTheFieldPath) {
    struct Case {
        const char* file;
        std::function<void(Json&)> change;
        const char* message; // expected after "<dir>/<file>: "
    };
    // Each entry makes one change to one file. Some messages stop after the field path, as for
    // duplicate names and keys, because only the start of the error is compared.
    const Case cases[] = {
        // medal order and counts
        {"maps.json",
         [](Json& j) {
             // Silver and gold are equal here, which shows that the order must be strict.
             j["maps"][3]["uphill"]["sectionB"]["times"] = {30000, 29000, 29000, 28000};
         },
         "maps[3].uphill.sectionB.times: expected bronze > silver > gold > platinum > 0"},
        {"maps.json",
         [](Json& j) {
             // These times are in strict order, so only the rule that platinum is above 0 can
             // refuse them.
             j["maps"][0]["downhill"]["fullRoute"]["times"] = {3, 2, 1, 0};
         },
         "maps[0].downhill.fullRoute.times: expected bronze > silver > gold > platinum > 0"},
        {"maps.json", [](Json& j) { j["maps"][1]["downhill"]["sectionA"]["times"].erase(0); },
         "maps[1].downhill.sectionA.times: expected 4 entries, found 3"},
        {"maps.json", [](Json& j) { j["maps"].erase(8); }, "maps: expected 9 entries, found 8"},
        // types
        {"maps.json", [](Json& j) { j["maps"][2]["uphill"]["sectionC"]["times"][1] = "30000"; },
         "maps[2].uphill.sectionC.times[1]: expected an integer, found string"},
        {"maps.json", [](Json& j) { j["maps"][2]["uphill"]["sectionC"]["times"][1] = 30000.5; },
         "maps[2].uphill.sectionC.times[1]: expected an integer, found number"},
        {"lands.json", [](Json& j) { j["lands"][0]["night"] = "no"; },
         "lands[0].night: expected true or false, found string"},
        {"cars.json", [](Json& j) { j["cars"][4]["physic"] = 1; },
         "cars[4].physic: expected a name, found number"},
        // missing and unknown fields
        {"maps.json", [](Json& j) { j["maps"][5].erase("uphill"); }, "maps[5].uphill: missing"},
        {"cars.json", [](Json& j) { j["cars"][0].erase("maxSpeed"); }, "cars[0].maxSpeed: missing"},
        {"cars.json", [](Json& j) { j["cars"][6]["wheel"]["radius"] = 0.2; },
         "cars[6].wheel.radius: unknown field"},
        // names and keys
        {"cars.json", [](Json& j) { j["cars"][2]["drivetrain"] = "AWD"; },
         "cars[2].drivetrain: unknown name \"AWD\""},
        {"maps.json", [](Json& j) { j["maps"][1]["downhill"]["car"] = "Nobody"; },
         "maps[1].downhill.car: no car has the key \"Nobody\""},
        {"maps.json", [](Json& j) { j["maps"][2]["name"] = "Snow Peak"; },
         "maps[2].name: \"Snow Peak\" is not one word"},
        {"maps.json", [](Json& j) { j["maps"][4]["name"] = "Pe/ak"; },
         "maps[4].name: \"Pe/ak\" is not one word"},
        {"maps.json", [](Json& j) { j["maps"][7]["name"] = j["maps"][0]["name"]; }, "maps[7].name: "},
        {"cars.json", [](Json& j) { j["cars"][3]["key"] = "Big Car"; },
         "cars[3].key: must not contain white space"},
        {"cars.json", [](Json& j) { j["cars"][5]["key"] = j["cars"][1]["key"]; }, "cars[5].key: "},
        {"cars.json", [](Json& j) { j["cars"].erase(6); }, "cars: expected 7 entries, found 6"},
        // values the game would fail on
        // one pitch pair per motor gear: five pairs would leave the top gear without its own
        {"cars.json", [](Json& j) { j["cars"][1]["sound"]["gears"].erase(5); },
         "cars[1].sound.gears: expected 6 entries, found 5"},
        {"cars.json",
         [](Json& j) {
             // Two equal pitches leave no range between start and end.
             j["cars"][1]["sound"]["slow"] = {1.0, 1.0};
         },
         "cars[1].sound.slow: start and end pitch must differ"},
        {"cars.json", [](Json& j) { j["cars"][0]["skins"][0]["colorVariants"] = Json::array(); },
         "cars[0].skins[0].colorVariants: expected 1 to 10 entries, found 0"},
        {"cars.json", [](Json& j) { j["cars"][0]["skins"][1]["colorVariants"][2]["secondary"] = "#12345"; },
         "cars[0].skins[1].colorVariants[2].secondary: expected a colour"},
        // roads
        {"maps.json", [](Json& j) { j["maps"][6]["seed"] = -3; },
         "maps[6].seed: expected a whole number from 0 up, found number"},
        {"maps.json", [](Json& j) { j["maps"][6].erase("seed"); }, "maps[6].seed: missing"},
        {"maps.json", [](Json& j) { j["roads"].erase(2); }, "roads: expected 3 entries, found 2"},
        {"maps.json",
         [](Json& j) {
             // The low end is above the high end. An equal pair would satisfy this rule, unlike
             // the fog distance below, where the start must be less than the end.
             j["roads"][1]["hairpinRadius"] = {6, 4};
         },
         "roads[1].hairpinRadius: expected 0 <= low <= high"},
        {"maps.json", [](Json& j) { j["roads"][0]["weights"]["sweep"] = "many"; },
         "roads[0].weights.sweep: expected a number, found string"},
        {"maps.json", [](Json& j) { j["roads"][2]["alternate"] = 1.5; },
         "roads[2].alternate: expected a chance from 0 to 1"},
        {"maps.json", [](Json& j) { j["roads"][1]["land"] = "Atlantis"; },
         "roads[1].land: \"Atlantis\" is not the land of this place (Red Canyons)"},
        {"maps.json", [](Json& j) { std::swap(j["roads"][0], j["roads"][2]); },
         "roads[0].land: \"Moon Ridge\" is not the land of this place (High Pines)"},
        {"lands.json",
         [](Json& j) {
             // The fog would end at 65, before its start at 80.
             j["lands"][1]["fog"]["distance"] = {80, 65};
         },
         "lands[1].fog.distance: expected 0 <= start < end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Fresh(); // a fresh copy for every case
        Change(c.file, c.change);
        auto loaded = LoadCatalogue(dir.string());
        // Ends the whole test at the first case that loads, because the next line needs an error
        // to read.
        ASSERT_FALSE(loaded);
        // rfind with position 0 can match only at the very start, so this is a prefix test: file
        // path, field path and reason must open the error, and further text may follow.
        EXPECT_EQ(loaded.error().rfind((dir / c.file).string() + ": " + c.message, 0), 0u) << loaded.error();
    }
}

TEST_F(BrokenContent, UnreadableFilesAreErrorsNamingTheFile) {
    // The text breaks off inside the array, so parsing itself fails. Only the start of the error
    // is compared, leaving room for the parser's own details.
    Write("lands.json", "{\"lands\": [");
    auto truncated = LoadCatalogue(dir.string());
    ASSERT_FALSE(truncated);
    EXPECT_EQ(truncated.error().rfind((dir / "lands.json").string() + ": not valid JSON", 0), 0u)
        << truncated.error();

    // Valid JSON of the wrong kind: it parses and is then refused for its top-level type. Here the
    // whole error is compared.
    Write("lands.json", "[]");
    auto notAnObject = LoadCatalogue(dir.string());
    ASSERT_FALSE(notAnObject);
    EXPECT_EQ(notAnObject.error(), (dir / "lands.json").string() + ": expected an object, found array");

    // lands.json still holds the array written above, so two files are now bad. The error must
    // name cars.json, which means that file is reported first.
    fs::remove(dir / "cars.json");
    auto missing = LoadCatalogue(dir.string());
    ASSERT_FALSE(missing);
    // Searches the whole error because the path need not come first; a file that cannot be read is
    // reported with words before its name.
    EXPECT_NE(missing.error().find((dir / "cars.json").string()), std::string::npos) << missing.error();
}

// The loader's three steps over texts held in memory read as LoadCatalogue reads the folder, and refuse
// under the name given.
TEST(CatalogueSteps, TextsReadAsTheFilesDoAndRefuseUnderTheirName) {
    // Reads a shipped file whole, in binary mode so that its bytes reach the parser unchanged.
    const auto text = [](const char* file) {
        std::ifstream in(fs::path(shipped) / file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    auto loaded = LoadCatalogue(shipped);
    ASSERT_TRUE(loaded) << loaded.error();
    auto cars = ReadCatalogueCars(CatalogueFile::FromText("held/cars.json", text("cars.json")));
    auto lands = ReadCatalogueLands(CatalogueFile::FromText("held/lands.json", text("lands.json")));
    ASSERT_TRUE(cars && lands) << cars.error() << lands.error();
    // Kept in a variable because the refusal cases below read the same maps again with cars or
    // lands left out. The name is only a label for errors; nothing is read from a folder called
    // held.
    const CatalogueFile mapsFile = CatalogueFile::FromText("held/maps.json", text("maps.json"));
    EXPECT_EQ(mapsFile.name(), "held/maps.json");
    // Maps come last because they need both other results: the cars to look up each car key, and
    // the lands to give each map its own.
    auto maps = ReadCatalogueMaps(mapsFile, *cars, *lands);
    ASSERT_TRUE(maps) << maps.error();
    ASSERT_EQ(cars->size(), loaded->cars.size());
    for (std::size_t i = 0; i < cars->size(); ++i) EXPECT_EQ((*cars)[i].key, loaded->cars[i].key);
    ASSERT_EQ(maps->size(), loaded->maps.size());
    for (std::size_t i = 0; i < maps->size(); ++i) {
        // The name comes from the maps text itself, while the car and the night flag depend on the
        // cars and lands passed in, so the three checks cover all three inputs.
        EXPECT_EQ((*maps)[i].name, loaded->maps[i].name);
        EXPECT_EQ((*maps)[i].uphill.car, loaded->maps[i].uphill.car);
        EXPECT_EQ((*maps)[i].landInfo.night, loaded->maps[i].landInfo.night);
    }

    struct Case {
        const char* what;
        std::string error;
        const char* starts;
    };
    // With an empty car list the very first lookup fails, which is why the third error names
    // maps[0].downhill.car.
    const Case cases[] = {
        {"not JSON", ReadCatalogueLands(CatalogueFile::FromText("held/lands.json", "{\"lands\": [")).error(),
         "held/lands.json: not valid JSON"},
        {"no such file", ReadCatalogueCars(CatalogueFile::Read("held/no-such/cars.json")).error(),
         "cannot read held/no-such/cars.json"},
        {"maps naming cars that are not there", ReadCatalogueMaps(mapsFile, {}, *lands).error(),
         "held/maps.json: maps[0].downhill.car: no car has the key"},
        {"maps without their lands", ReadCatalogueMaps(mapsFile, *cars, {}).error(),
         "held/maps.json: the maps need 3 lands, found 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error.rfind(c.starts, 0), 0u) << c.what << ": " << c.error;
}

// Inputs that once crashed the loader (found by the catalogue fuzz target), each named after the file it
// stands in for: "maps.json.number-overflow" is a maps.json. Each is refused with an error naming it.
TEST_F(BrokenContent, InputsThatCrashedTheLoaderAreRefused) {
    const fs::path found = fs::path("tests/game/catalogue/fuzz-found");
    // Stops with a plain failure if the folder is not found, where directory_iterator would throw.
    ASSERT_TRUE(fs::is_directory(found));
    for (const fs::directory_entry& entry : fs::directory_iterator(found)) {
        const std::string name = entry.path().filename().string();
        // Keeps the name up to and including ".json": in "maps.json.number-overflow" the match is
        // at 4, and 4 + 5 gives the nine characters "maps.json". A file added to the folder must
        // therefore have ".json" in its name.
        const std::string file = name.substr(0, name.find(".json") + 5);
        SCOPED_TRACE(name);
        Fresh();
        // Fresh has just put the shipped file under this name, so the copy has to be allowed to
        // replace it. The other two files stay valid, and the error can only come from this one.
        fs::copy_file(entry.path(), dir / file, fs::copy_options::overwrite_existing);
        auto loaded = LoadCatalogue(dir.string());
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().rfind((dir / file).string() + ": ", 0), 0u) << loaded.error();
    }
}

} // namespace
