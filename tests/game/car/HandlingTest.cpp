// The handling of every catalogue car, assembled as the race assembles it, against its tuning targets:
// ride height, top speed, grip at full lock, the drift into a bend and the grip coming back, a wall at
// top speed, and repeatable runs.
#include "CarScene.h"
#include "game/car/MotorSound.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace cartest;
using platform::Vector3;

namespace {

const char* const cars[] = {"Kite", "Ember", "Vantor", "Sable", "Grizzly", "Corvane", "Halcyon"};

class HandlingTest : public CarFixture<::testing::TestWithParam<const char*>> {
protected:
    /// The car on a wide 4 km ground, settled on its wheels, race begun with the steering assistance on.
    CarScene& Start(Vector3 at = {0, 0.1f, -1900}) {
        scene.emplace(GetParam(), at, Vector3{400, 1, 4000});
        RunSteps(60);
        scene->Begin();
        scene->car->AddAssistance();
        return *scene;
    }
    Car& car() { return *scene->car; }
    /// Gas until the display speed reaches `target`; false when it never does within `limit` steps.
    bool DriveTo(float target, int limit = 2000) {
        car().PressGas(true);
        for (int i = 0; i < limit; ++i) {
            if (car().Speed() >= target) return true;
            RunSteps(1);
        }
        return false;
    }
    std::optional<CarScene> scene;
};

TEST_P(HandlingTest, SettlesAtItsRideHeightWithoutCreeping) {
    Start();
    const Vector3 before = scene->body->position();
    RunSteps(200);
    const Vector3 after = scene->body->position();
    EXPECT_NEAR(after.y, before.y, 0.005f);
    EXPECT_LT(std::hypot(after.x - before.x, after.z - before.z), 0.005f);
    car().AllWheels([](Wheel& w) { EXPECT_TRUE(w.collider->isGrounded()); });
    EXPECT_GT(car().transform().up().y, 0.9999f);
}

TEST_P(HandlingTest, FullThrottleReachesTopSpeedInTheLastGear) {
    Start();
    // Kept low by the ground all the way: no hops on the way up.
    float highest = -1e9f, lowest = 1e9f;
    car().PressGas(true);
    int steps = 0;
    for (; steps < 4000 && car().Speed() < car().maxSpeed - 0.5f; ++steps) {
        RunSteps(1);
        highest = std::max(highest, scene->body->position().y);
        lowest = std::min(lowest, scene->body->position().y);
    }
    ASSERT_GE(car().Speed(), car().maxSpeed - 0.5f) << "after " << steps << " steps";
    RunSteps(300);
    EXPECT_NEAR(car().Speed(), car().maxSpeed, 1.5f) << "held at the top speed, not beyond";
    EXPECT_EQ(car().motor->sound.type, MotorSound::Type::V_Max);
    EXPECT_LT(highest - lowest, 0.05f);
    // Just under it, the motor is in its last gear and still pulls.
    car().PressGas(false);
    while (car().Speed() > car().maxSpeed * 0.97f)
        RunSteps(1);
    car().PressGas(true);
    RunSteps(1);
    EXPECT_EQ(car().motor->sound.type, MotorSound::Type::Gears);
    EXPECT_GT(car().motor->acceleration, 0);
}

TEST_P(HandlingTest, TheGarageAccelerationFigureMatchesARunFromRest) {
    Start();
    int steps = 0;
    car().PressGas(true);
    while (car().Speed() < 100 && steps < 1000) {
        RunSteps(1);
        ++steps;
    }
    // The figure is real seconds from rest to 100 on the speedometer (a step is 0.02 s of real time).
    const float seconds = float(steps) * 0.02f;
    EXPECT_NEAR(seconds, scene->info->acceleration, 0.1f * scene->info->acceleration)
        << "measured " << seconds;
}

TEST_P(HandlingTest, BrakesThenReversesWithTheLampsAndGasBrakesWhileRollingBack) {
    Start();
    ASSERT_TRUE(DriveTo(60));
    car().PressGas(false);
    car().PressBrake(true);
    RunSteps(1);
    EXPECT_EQ(scene->light->type(), CarLight::Type::Brake);
    int steps = 0;
    while (scene->ForwardSpeed() > 0.05f && steps++ < 300)
        RunSteps(1);
    EXPECT_LT(steps, 300) << "stops";
    RunSteps(60);
    EXPECT_EQ(scene->light->type(), CarLight::Type::Reverse);
    EXPECT_LT(scene->ForwardSpeed(), -1) << "the brake pedal at rest reverses";
    car().PressBrake(false);
    car().PressGas(true);
    RunSteps(1);
    EXPECT_EQ(scene->light->type(), CarLight::Type::Brake) << "gas while rolling back brakes first";
    RunSteps(100);
    EXPECT_GT(scene->ForwardSpeed(), 1);
    EXPECT_EQ(scene->light->type(), CarLight::Type::None);
}

TEST_P(HandlingTest, FullLockAtSixtyGripsWithoutRolling) {
    Start();
    ASSERT_TRUE(DriveTo(60));
    car().PressGas(false);
    car().RotateWheel(1);
    float slip = 0, lowestUp = 1;
    for (int i = 0; i < 150; ++i) {
        RunSteps(1);
        slip = std::max(slip, BodySlip(car()));
        lowestUp = std::min(lowestUp, car().transform().up().y);
    }
    EXPECT_LT(slip, 10);
    EXPECT_GT(lowestUp, 0.97f);
    EXPECT_FALSE(car().IsDrifting());
}

TEST_P(HandlingTest, BrakingIntoABendAboveThirtyDriftsAndGripReturnsOnStraightWheels) {
    Start();
    ASSERT_TRUE(DriveTo(90));
    car().RotateWheel(1);
    RunSteps(10);
    car().PressGas(false);
    car().PressBrake(true);
    if (car().drivingPhysic == DrivingPhysic::Undriftable) {
        RunSteps(30);
        EXPECT_FALSE(car().IsDrifting());
        return;
    }
    RunSteps(1);
    EXPECT_EQ(car().stiffnessStrength, Car::startStiffnessStrength);
    RunSteps(1);
    EXPECT_EQ(car().stiffnessStrength, Car::minStiffnessStrength);
    RunSteps(13);
    car().BackWheels([](Wheel& w) { EXPECT_TRUE(w.Smoke()->isEmitting()); });

    // Holding the steering on the gas holds the slide: the car is well sideways and never spins.
    car().PressBrake(false);
    car().PressGas(true);
    float most = 0, least = 180;
    for (int i = 0; i < 200; ++i) {
        RunSteps(1);
        const float slip = BodySlip(car());
        most = std::max(most, slip);
        if (i >= 100) least = std::min(least, slip);
    }
    EXPECT_TRUE(car().IsDrifting());
    EXPECT_GE(least, 20) << "still sliding after two seconds";
    EXPECT_LE(most, 60) << "and never spun";

    // Straight wheels: the car lines up, then the grip is back within the decay's 21 steps.
    car().RotateWheel(0);
    int aligned = -1, gripped = -1;
    for (int i = 0; i < 200 && gripped < 0; ++i) {
        RunSteps(1);
        if (aligned < 0 && !car().Drift()) aligned = i;
        if (!car().IsDrifting()) gripped = i;
    }
    ASSERT_GE(aligned, 0) << "lines up again";
    EXPECT_LT(aligned, 100);
    ASSERT_GE(gripped, 0);
    EXPECT_LE(gripped - aligned, 21);
    car().BackWheels([](Wheel& w) { EXPECT_FALSE(w.Smoke()->isEmitting()); });
}

TEST_P(HandlingTest, AWallAtTopSpeedIsOneImpactWithDamageAndNoTunnelling) {
    // A thin wall 300 units down the road, met at full speed.
    StaticBox("Wall", {0, 1, -1500}, {40, 2, 0.3f});
    Start();
    std::vector<float> damage;
    car().damageCar = [&](float d) { damage.push_back(d); };
    ASSERT_TRUE(DriveTo(car().maxSpeed - 1, 3000));
    while (scene->body->position().z < -1560)
        RunSteps(1);
    ASSERT_GT(car().Speed(), car().maxSpeed - 5) << "still at full speed when it arrives";
    RunSteps(250);
    EXPECT_LT(scene->body->position().z, -1500) << "never through the wall";
    ASSERT_FALSE(damage.empty());
    EXPECT_GE(damage.front() * 100 / 1.6f, 1) << "an impact of at least 1 on the car's scale";
}

TEST_P(HandlingTest, TheSameInputsGiveTheSameRunBitForBit) {
    auto run = [this] {
        FreshEngine();
        Start({0, 0.1f, -1900});
        std::vector<float> trace;
        for (int i = 0; i < 600; ++i) {
            car().PressGas(i < 250 || i > 330);
            car().PressBrake(i >= 250 && i < 280);
            car().RotateWheel(i >= 240 && i < 420 ? 1.0f : 0.0f);
            RunSteps(1);
        }
        const Vector3 p = scene->body->position();
        const Vector3 v = scene->body->velocity();
        trace = {p.x, p.y, p.z, v.x, v.y, v.z, car().stiffnessStrength};
        scene.reset();
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
        return trace;
    };
    const std::vector<float> first = run(), second = run();
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cars, HandlingTest, ::testing::ValuesIn(cars),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
