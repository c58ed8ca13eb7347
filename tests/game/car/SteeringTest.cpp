// The steering filters (raw and assisted), the rotation bonus, and the drift's steer and grip factors.
#include "CarScene.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace cartest;

namespace {

// Drives a car's steering through its control object and checks the raw and the assisted filter,
// the rotation bonus and the factors a drift puts on steer and grip. Input goes in through
// SetWheelRotation, which updates wheelRotation on the car, and GetWheelsAngle turns that into
// degrees for a given speed. The assisted filter keeps state between calls, so expected values
// depend on how many steps came before. Each test starts on a fresh engine, and teardown resets
// the main loop and the physics world they share.
class SteeringTest : public ::testing::Test {
protected:
    void SetUp() override { FreshEngine(); }
    void TearDown() override {
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
    }
};

TEST_F(SteeringTest, RawFilterFollowsTheInputAtEverySpeed) {
    CarScene scene;
    Car& car = *scene.car;
    car.RemoveAssistance();
    car.control->SetWheelRotation(-0.5f);
    // Full lock is 24 degrees, so an input of -0.5 gives -12 whatever the speed.
    for (float speed : {0.0f, 75.0f, 250.0f})
        EXPECT_FLOAT_EQ(car.control->GetWheelsAngle(speed), -12) << speed;
    car.lightsType = CarLight::Type::Brake;
    car.speed = 80;
    // Brake light and speed 80 are the conditions that trigger the bonus with assistance on, so
    // only the missing assistance keeps -0.5 here.
    car.control->SetRotationBonus();
    EXPECT_FLOAT_EQ(car.wheelRotation, -0.5f) << "no rotation bonus without assistance";
}

TEST_F(SteeringTest, AssistedInputRampsAndSnapsToTheCentre) {
    CarScene scene;
    Car& car = *scene.car;
    car.AddAssistance();
    // Each call adds 0.1, so the tenth reaches 1 and the last two show that it stays capped there.
    for (int i = 1; i <= 12; ++i) {
        car.control->SetWheelRotation(1);
        EXPECT_NEAR(car.wheelRotation, std::min(0.1f * float(i), 1.0f), 1e-5f) << i;
    }
    // A plain ramp down from 1 would give 0.9; dropping to 0 first and then taking one step gives
    // -0.1.
    car.control->SetWheelRotation(-1);
    EXPECT_NEAR(car.wheelRotation, -0.1f, 1e-6f) << "reversing snaps to the centre first";
    car.control->SetWheelRotation(0);
    EXPECT_EQ(car.wheelRotation, 0);
    // In a drift the input ramps at 0.02 per step.
    car.control->SetRotationSpeed(Car::driftableCarSpeedRotation);
    car.control->SetWheelRotation(1);
    EXPECT_NEAR(car.wheelRotation, 0.02f, 1e-6f);
}

TEST_F(SteeringTest, AssistedAngleLimitFallsWithSpeedAndMovesSmoothly) {
    struct Case {
        DrivingPhysic physic;
        float speed, angle;
    };
    const Case cases[] = {
        {DrivingPhysic::Standard, 0, 24},     {DrivingPhysic::Standard, 20, 20.8f},
        {DrivingPhysic::Undriftable, 20, 24}, {DrivingPhysic::Undriftable, 40, 24 - 8 * 0.5f},
        {DrivingPhysic::Standard, 75, 11.5f}, {DrivingPhysic::Standard, 150, 4.5f},
        {DrivingPhysic::Standard, 300, 2},
    };
    for (const Case& c : cases) {
        FreshEngine();
        CarScene scene;
        Car& car = *scene.car;
        car.drivingPhysic = c.physic;
        car.AddAssistance();
        car.wheelRotation = 1;
        float previous = 0;
        // At 1.2 degrees a step, even 24 degrees takes about 20 steps, so after 200 the angle has
        // settled on its limit.
        for (int i = 0; i < 200; ++i) {
            const float angle = car.control->GetWheelsAngle(c.speed);
            EXPECT_LE(angle - previous, 0.05f * 24 + 1e-4f) << "at most 1.2 degrees a step";
            previous = angle;
        }
        EXPECT_NEAR(previous, c.angle, 1e-4f) << c.speed;
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
    }
}

TEST_F(SteeringTest, BrakingInATurnAboveThirtyGivesFullLock) {
    CarScene scene;
    Car& car = *scene.car;
    car.AddAssistance();
    // The cast relies on AddAssistance having installed the assisted control just before.
    auto& assist = static_cast<Car::Assistance&>(*car.control);
    car.control->SetWheelRotation(-0.3f);
    // One step leaves the smoothed angle short of full lock, so the -1 expected below can only
    // come from a jump.
    car.control->GetWheelsAngle(40);
    car.lightsType = CarLight::Type::Brake;
    car.speed = 30;
    car.control->SetRotationBonus();
    EXPECT_NE(car.wheelRotation, -1) << "not at speed 30";
    car.speed = 31;
    car.control->SetRotationBonus();
    EXPECT_EQ(car.wheelRotation, -1);
    EXPECT_EQ(assist.wheelsAngle, -1);
}

TEST_F(SteeringTest, DriftSteerAndGripFactors) {
    CarScene scene;
    Car& car = *scene.car;
    struct Case {
        float strength, speed, steer, grip;
    };
    // From speed 30 to 100 the expected grip is strength * speed / 100, for example 0.75 * 0.75 =
    // 0.5625. At 122.5 both factors are halfway back to 1: steer falls from 3.6 to 2.3 and grip
    // rises from 0.5 to 0.75.
    const Case cases[] = {
        {1, 100, 1, 1},           // no drift: nothing changes
        {0.5f, 100, 3.6f, 0.5f},  // full drift
        {0.5f, 30, 1, 0.15f},     // steer blend starts at 30
        {0.5f, 45, 2.5f, 0.225f}, // L is 2.5 up to 50
        {0.75f, 75, 1 + 0.5f * (3.05f - 1), 0.5625f},
        {0.5f, 122.5f, 1 + (3.6f - 1) * 0.5f, 0.75f},
        {0.5f, 130, 1, 1},
        {0.5f, 12.5f, 1, 0.55f},
    };
    for (const Case& c : cases) {
        car.stiffnessStrength = c.strength;
        car.speed = c.speed;
        EXPECT_NEAR(car.GetStiffnessStrengthValue(), c.steer, 1e-4f) << c.strength << " " << c.speed;
        EXPECT_NEAR(car.GetBrakingStiffnesSpeedBonus(), c.grip, 1e-4f) << c.strength << " " << c.speed;
    }
    // Smoke: none without a drift, the full rate in a full drift at speed 30.
    car.SetSmokeEmission(1);
    EXPECT_EQ(car.oldSmokeEmission, 0);
    // The argument is a grip factor, not a rate: 0.15 is the table's grip for a full drift at
    // speed 30, and a grip of 1 gave no smoke.
    car.SetSmokeEmission(0.15f);
    EXPECT_EQ(car.oldSmokeEmission, 1);
}

} // namespace
