// The bot driver on test roads, on the real car physics through the main loop: it finishes on the road
// without stopping, turns round from a wrong-way start, the same drive twice is the same race, and the
// feed writes a driving scheme into the car.
#include "BotRoads.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace bottest;

namespace {

TEST(TestRoadsTest, KeepClearOfThemselves) {
    // Hairpin legs and later parts of each road never lie on top of each other's ribbon.
    for (const TestRoad& road : TestRoads())
        EXPECT_GT(Clearance(LayRoad(road.pieces), 30), 2 * ribbonHalfWidth + 2) << road.name;
}

using Case = std::tuple<const char*, const char*, bool>; // road, car, uphill

class BotDriverTest : public cartest::CarFixture<::testing::TestWithParam<Case>> {};

TEST_P(BotDriverTest, FinishesOnTheRoadWithoutStopping) {
    const auto [roadName, key, uphill] = GetParam();
    std::vector<RoadSample> line = LayRoad(NamedRoad(roadName).pieces);
    if (uphill) line = Reversed(line);
    const Drive drive = DriveLine(line, key);
    EXPECT_TRUE(drive.finished) << drive.Seconds() << " s";
    EXPECT_LT(drive.maxLateral, Road::halfWidth - 0.5f)
        << "the car's middle stays a half unit inside the edge";
    EXPECT_GT(drive.lowest, -0.3f) << "never below the road";
    EXPECT_LT(drive.longestStop, 20);
    EXPECT_EQ(drive.recoveries, 0);
    EXPECT_GT(drive.Seconds(), line.back().distance / 30) << "no faster than top speed all the way";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, BotDriverTest,
    ::testing::Values(Case{"hairpins", "Ember", false}, // braking from speed into 12 % switchbacks
                      Case{"canyon", "Corvane", true},  // the undriftable car up long straights
                      Case{"tight", "Kite", false},     // short links between tight bends
                      Case{"sweeps", "Sable", true}),   // rear-engined car through flowing bends
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param) +
               (std::get<2>(info.param) ? "_uphill" : "_downhill");
    });

class BotDriverRunTest : public cartest::CarFixture<> {};

TEST_F(BotDriverRunTest, SameRoadSameCarSameRace) {
    const std::vector<RoadSample> line = LayRoad(NamedRoad("tight").pieces);
    const Drive first = DriveLine(line, "Vantor");
    SetUp();
    const Drive second = DriveLine(line, "Vantor");
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.steps, second.steps);
    EXPECT_EQ(first.end.x, second.end.x);
    EXPECT_EQ(first.end.y, second.end.y);
    EXPECT_EQ(first.end.z, second.end.z);
}

class BotDriverRecoveryTest : public cartest::CarFixture<::testing::TestWithParam<float>> {};

TEST_P(BotDriverRecoveryTest, TurnsRoundOnTheRoadAndFinishes) {
    // Standing at the start turned away from the road's heading by the parameter (degrees): the bot
    // backs and fills round within the road's width, then drives the road.
    const std::vector<RoadSample> line = LayRoad(NamedRoad("canyon").pieces);
    const Drive drive = DriveLine(line, "Ember", 20000, GetParam());
    EXPECT_GE(drive.recoveries, 1);
    EXPECT_TRUE(drive.finished) << drive.Seconds() << " s";
    EXPECT_LT(drive.maxLateral, ribbonHalfWidth) << "on the asphalt or its shoulder";
    EXPECT_GT(drive.lowest, -0.3f);
}

INSTANTIATE_TEST_SUITE_P(Turned, BotDriverRecoveryTest,
                         ::testing::Values(150.0f, // facing back down the road
                                           -90.0f) // across it, no room to turn forwards
);

/// A scheme that gives the same values every frame and counts its updates.
struct FixedControl : IControl {
    bool assisted = true;
    int updates = 0;
    bool Assistance() const override { return assisted; }
    bool Gas() const override { return true; }
    bool Brake() const override { return false; }
    float WheelRotation() const override { return -0.5f; }
    void Update() override { ++updates; }
};

TEST_F(BotDriverRunTest, FeedWritesTheSchemeIntoTheCarEachFrame) {
    cartest::CarScene scene("Kite");
    cartest::RunSteps(10);
    scene.Begin();
    auto control = std::make_shared<FixedControl>();
    ControlFeed& feed = platform::GameObject::Create("Feed").AddComponent<ControlFeed>();
    feed.Begin(*scene.car, control);
    EXPECT_NE(dynamic_cast<Car::Assistance*>(scene.car->control.get()), nullptr) << "the assisted filter";
    cartest::RunSteps(5);
    EXPECT_EQ(control->updates, feed.frames());
    EXPECT_GE(control->updates, 4);
    EXPECT_TRUE(scene.car->gasPressed);
    EXPECT_FALSE(scene.car->brakePressed);
    EXPECT_EQ(scene.car->wheelRotationValue, -0.5f);

    control->assisted = false;
    feed.Begin(*scene.car, control);
    EXPECT_EQ(dynamic_cast<Car::Assistance*>(scene.car->control.get()), nullptr) << "the raw filter";
    feed.Stop();
    const int before = control->updates;
    cartest::RunSteps(3);
    EXPECT_EQ(control->updates, before);
}

} // namespace
