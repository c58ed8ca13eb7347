// The race car on the real physics: pedals and lamps, top speed, drift start and decay, the start boost,
// braking assistance and collision damage.
#include "CarScene.h"
#include "game/core/Info.h"
#include "game/persistence/Preference.h"
#include "platform/render/TrailRenderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace cartest;
using platform::Vector3;

namespace {

class CarTest : public CarFixture<> {
protected:
    /// Gas until the display speed reaches `target` (fails after `limit` steps).
    static void DriveTo(CarScene& scene, float target, int limit = 3000) {
        scene.car->PressGas(true);
        for (int i = 0; i < limit && scene.car->speed < target; ++i)
            RunSteps(1);
        scene.car->PressGas(false);
        ASSERT_GE(scene.car->speed, target);
    }
};

TEST_F(CarTest, IdleUntilBeginThenDrivesTheFrontWheels) {
    CarScene scene;
    scene.car->PressGas(true);
    RunSteps(100);
    EXPECT_EQ(scene.car->wheels[0]->collider->motorTorque, 0) << "no drive before Begin";
    EXPECT_FALSE(scene.car->motor.has_value());
    scene.Begin();
    EXPECT_EQ(scene.car->brake, 300);
    EXPECT_FLOAT_EQ(scene.car->reversing, 0.7f * -0.4f) << "reverse comes from the authored value";
    // A settling car may roll back a little: the gas brakes until its wheels stop turning backwards.
    RunSteps(1);
    for (int i = 0; i < 50 && scene.car->lightsType != CarLight::Type::None; ++i)
        RunSteps(1);
    // The boost is reduced after the torque is set.
    const auto driveTorque = [&] {
        return scene.car->motor->acceleration * Car::motorTorque *
               (scene.car->speedBoost + Car::boostReduction) * scene.car->power;
    };
    EXPECT_GT(driveTorque(), 0);
    EXPECT_FLOAT_EQ(scene.car->wheels[0]->collider->motorTorque, driveTorque());
    EXPECT_FLOAT_EQ(scene.car->wheels[1]->collider->motorTorque, driveTorque());
    EXPECT_EQ(scene.car->wheels[2]->collider->motorTorque, 0) << "every car drives the front";
    // Lower power (damage) lowers the drive torque.
    scene.car->SetPower(0.7f);
    RunSteps(1);
    EXPECT_FLOAT_EQ(scene.car->wheels[0]->collider->motorTorque, driveTorque());
}

TEST_F(CarTest, TheDrawnWheelsAndTheirEffectsSitWhereTheWheelsAre) {
    // Placed once a frame in the car's own frame: in the world they must be exactly where the wheel
    // colliders say, steered, spinning and on the suspension, while the body pitches and rolls in a
    // braked drift.
    CarScene scene;
    RunSteps(60);
    scene.Begin();
    DriveTo(scene, 70);
    scene.car->PressBrake(true);
    scene.car->RotateWheel(1);
    int marks[2] = {0, 0};
    for (int frame = 0; frame < 40; ++frame) {
        RunSteps(1);
        for (std::size_t k = 0; k < 4; ++k) {
            const Wheel& wheel = *scene.car->wheels[k];
            Vector3 position;
            platform::Quaternion rotation;
            wheel.collider->GetWorldPose(position, rotation);
            ASSERT_LT(Vector3::Distance(wheel.visual->position(), position), 1e-4f)
                << frame << " wheel " << k;
            ASSERT_GT(std::fabs(platform::Quaternion::Dot(wheel.visual->rotation(), rotation)), 1 - 1e-6f)
                << frame << " wheel " << k;
            if (k >= 2) {
                ASSERT_LT(Vector3::Distance(wheel.effectsContainer->position(), position), 1e-4f) << frame;
                // The marks laid this frame start where the trail object is, below the wheel.
                const platform::TrailRenderer& trail = *wheel.Trail();
                if (trail.positionCount() > marks[k - 2]) {
                    ASSERT_LT(Vector3::Distance(trail.GetPosition(trail.positionCount() - 1),
                                                trail.transform().position()),
                              1e-4f)
                        << frame << " wheel " << k;
                }
                marks[k - 2] = trail.positionCount();
            }
        }
    }
    EXPECT_TRUE(scene.car->IsDrifting());
    EXPECT_GT(marks[0], 1) << "the drift left marks";
    EXPECT_NE(scene.car->wheels[0]->collider->steerAngle, 0) << "the front visuals were steered";
}

TEST_F(CarTest, PedalsBrakeReverseAndLamps) {
    CarScene scene;
    RunSteps(100); // settle
    scene.Begin();
    // At rest the brake pedal reverses with the reverse lamp.
    scene.car->PressBrake(true);
    RunSteps(60);
    EXPECT_EQ(scene.light->type(), CarLight::Type::Reverse);
    EXPECT_LT(scene.car->wheels[0]->collider->motorTorque, 0);
    EXPECT_LT(scene.ForwardSpeed(), -0.5f);
    EXPECT_LT(scene.car->rpm, 0);
    // Gas while rolling backwards brakes with the brake lamp and no drive.
    scene.car->PressBrake(false);
    scene.car->PressGas(true);
    RunSteps(1);
    EXPECT_EQ(scene.light->type(), CarLight::Type::Brake);
    EXPECT_TRUE(scene.car->IsBreking());
    EXPECT_EQ(scene.car->wheels[0]->collider->motorTorque, 0);
    EXPECT_EQ(scene.car->wheels[3]->collider->brakeTorque, 300);
    // Once the wheels stop turning backwards the gas drives with no lamp.
    RunSteps(60);
    EXPECT_EQ(scene.light->type(), CarLight::Type::None);
    EXPECT_GT(scene.car->wheels[0]->collider->motorTorque, 0);
    EXPECT_EQ(scene.car->wheels[0]->collider->brakeTorque, 0);
    // Both pedals while the wheels roll forward: brake only.
    for (int i = 0; i < 300 && scene.car->rpm <= 0; ++i)
        RunSteps(1);
    ASSERT_GT(scene.car->rpm, 0);
    scene.car->PressBrake(true);
    RunSteps(1);
    EXPECT_EQ(scene.light->type(), CarLight::Type::Brake);
    EXPECT_EQ(scene.car->wheels[0]->collider->motorTorque, 0);
    EXPECT_EQ(scene.car->wheels[0]->collider->brakeTorque, 300);
}

TEST_F(CarTest, StartBoostFadesFromTwoToOneOver200Steps) {
    CarScene scene;
    scene.Begin();
    EXPECT_EQ(scene.car->speedBoost, 2);
    RunSteps(100);
    EXPECT_NEAR(scene.car->speedBoost, 1.5f, 1e-3f);
    RunSteps(99);
    EXPECT_GT(scene.car->speedBoost, 1);
    RunSteps(2);
    EXPECT_EQ(scene.car->speedBoost, 1);
    RunSteps(10);
    EXPECT_EQ(scene.car->speedBoost, 1);
}

TEST_F(CarTest, BrakingAssistanceSoftensBrakingWhileSteering) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        FreshEngine();
        Preference::brakingAssistance =
            enabled ? Preference::BrakingAssistance::Enabled : Preference::BrakingAssistance::Disabled;
        CarScene scene;
        RunSteps(50);
        scene.Begin();
        DriveTo(scene, 60);
        scene.car->RotateWheel(0.5f);
        scene.car->PressBrake(true);
        std::vector<int> seen;
        for (int i = 0; i < 5; ++i) {
            RunSteps(1);
            seen.push_back(scene.car->brake);
        }
        const std::vector<int> expected =
            enabled ? std::vector<int>{300, 294, 288, 282, 276} : std::vector<int>(5, 300);
        EXPECT_EQ(seen, expected);
        scene.car->PressBrake(false);
        RunSteps(1);
        EXPECT_EQ(scene.car->brake, 300) << "full brake torque returns at once";
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
    }
}

TEST_F(CarTest, BrakingAboveThirtyStartsADriftThatDeepens) {
    CarScene scene;
    RunSteps(50);
    scene.Begin();
    DriveTo(scene, 60);
    scene.car->RotateWheel(0.3f);
    RunSteps(5);
    EXPECT_FALSE(scene.car->IsDrifting()) << "steering alone does not drift";
    scene.car->PressBrake(true);
    RunSteps(1);
    EXPECT_EQ(scene.car->stiffnessStrength, 0.75f);
    RunSteps(1);
    EXPECT_EQ(scene.car->stiffnessStrength, 0.5f);
    EXPECT_LT(scene.car->wheels[0]->collider->sidewaysFriction.stiffness, 2) << "rear grip lowered";
    EXPECT_GT(scene.car->oldSmokeEmission, 0);
    // Reverse ends it (a step with the reverse lamp).
    scene.car->lightsType = CarLight::Type::Reverse;
    scene.car->SetDriftBonus();
    EXPECT_FALSE(scene.car->IsDrifting());
}

TEST_F(CarTest, DriftStartsOnlyAboveThirty) {
    CarScene scene;
    scene.Begin();
    scene.car->lightsType = CarLight::Type::Brake;
    scene.car->speed = 30;
    scene.car->SetDriftBonus();
    EXPECT_FALSE(scene.car->IsDrifting());
    EXPECT_EQ(scene.car->driftBonusStep, 1u) << "a brake step is counted at any speed";
    scene.car->speed = 30.1f;
    scene.car->SetDriftBonus();
    EXPECT_EQ(scene.car->stiffnessStrength, 0.75f);
}

/// The decay runs after each physics step; a car not begun keeps the velocity set here.
TEST_F(CarTest, DriftDecaysInTwentyOneOrElevenSteps) {
    for (float depth : {0.5f, 0.75f}) {
        SCOPED_TRACE(depth);
        FreshEngine();
        CarScene scene;
        Car& car = *scene.car;
        car.velocity = Vector3{0, 0, 10}; // straight ahead: not sliding
        car.stiffnessStrength = depth;
        car.lightsType = CarLight::Type::None;
        car.readyWheelsAngle = 0;
        car.SetDriftBonus();
        int increments = 1; // the first happens at once, then one after each physics step
        while (car.removingDriftBonus && increments < 100) {
            RunSteps(1);
            ++increments;
        }
        EXPECT_EQ(increments, depth == 0.5f ? 21 : 11);
        EXPECT_FALSE(car.IsDrifting());
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
    }
}

TEST_F(CarTest, DriftDecayStopsWhenSlidingOrBraking) {
    CarScene scene;
    Car& car = *scene.car;
    car.lightsType = CarLight::Type::None;
    // Standing still counts as sliding: the decay stops at once, leaving the drift as it was.
    car.stiffnessStrength = 0.5f;
    car.SetDriftBonus();
    EXPECT_FALSE(car.removingDriftBonus);
    EXPECT_EQ(car.stiffnessStrength, 0.5f);
    // Steered wheels keep the drift.
    car.velocity = Vector3{0, 0, 10};
    car.readyWheelsAngle = 5;
    car.SetDriftBonus();
    EXPECT_FALSE(car.removingDriftBonus);
    // A brake step (here at speed 20, which does not deepen it) stops a running decay.
    car.readyWheelsAngle = 0;
    car.SetDriftBonus();
    RunSteps(3);
    EXPECT_TRUE(car.removingDriftBonus);
    ++car.driftBonusStep;
    RunSteps(1);
    EXPECT_FALSE(car.removingDriftBonus);
    EXPECT_FLOAT_EQ(car.stiffnessStrength, 0.5f + 4 * 0.025f);
    // A cancelling impact during a decay ends the drift when the routine next runs.
    car.SetDriftBonus();
    car.CancelDrift();
    EXPECT_TRUE(car.IsDrifting());
    RunSteps(1);
    EXPECT_FALSE(car.IsDrifting());
    EXPECT_FALSE(car.cancelDrift);
}

TEST_F(CarTest, WallHitDamagesExceptInFreeRide) {
    for (bool freeRide : {false, true}) {
        SCOPED_TRACE(freeRide);
        FreshEngine();
        Info::freeRide = freeRide;
        CarScene scene("Ember", {0, 0.5f, 0});
        StaticBox("Wall", {0, 1, 30}, {20, 2, 1});
        std::vector<float> damage;
        scene.car->damageCar = [&](float d) { damage.push_back(d); };
        RunSteps(50);
        scene.Begin();
        scene.car->PressGas(true);
        RunSteps(400);
        if (freeRide) {
            EXPECT_TRUE(damage.empty());
        } else {
            ASSERT_FALSE(damage.empty());
            EXPECT_GE(damage.front(), 1.6f / 100);
        }
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
    }
}

TEST_F(CarTest, FinishHoldsTheCarAndIgnoresThePedals) {
    CarScene scene;
    RunSteps(50);
    scene.Begin();
    DriveTo(scene, 40);
    scene.car->OnFinish();
    scene.car->PressGas(true);
    RunSteps(300);
    EXPECT_NEAR(scene.ForwardSpeed(), 0, 0.05f);
    EXPECT_EQ(scene.car->brake, 1000);
    scene.car->OnQuit();
    EXPECT_EQ(scene.light->type(), CarLight::Type::None);
}

} // namespace

namespace {

TEST_F(CarTest, ImpactDamagesFromOneAndCancelsTheDriftAboveOneAndAHalf) {
    CarScene scene;
    scene.Begin();
    Car& car = *scene.car;
    std::vector<float> damage;
    car.damageCar = [&](float d) { damage.push_back(d); };
    struct Case {
        float change;
        bool damaged, cancelled;
    };
    for (const Case& c : {Case{0.9f, false, false}, Case{1.2f, true, false}, Case{1.6f, true, true}}) {
        damage.clear();
        car.stiffnessStrength = 0.5f;
        car.velocity = Vector3{0, 0, c.change}; // the body stands still: the contact took this away
        car.OnCollisionStay(platform::Collision{});
        ASSERT_EQ(damage.size(), c.damaged ? 1u : 0u) << c.change;
        if (c.damaged) {
            EXPECT_FLOAT_EQ(damage[0], c.change * 1.6f / 100);
        }
        EXPECT_EQ(car.IsDrifting(), !c.cancelled) << c.change;
    }
    // After the finish contacts do nothing.
    car.OnFinish();
    damage.clear();
    car.OnCollisionEnter(platform::Collision{});
    EXPECT_TRUE(damage.empty());
}

} // namespace
