// The motor: torque levels per gear and type, the gear from the speed, top speed and the sound state.
#include "CarScene.h"

#include <gtest/gtest.h>

namespace {

TEST(MotorTest, TorqueLevelsByTypeAndGear) {
    using T = Motor::Type;
    // A naturally aspirated motor is flat within each gear; an unknown type behaves the same.
    for (int g = 0; g < Motor::gears; ++g) {
        EXPECT_EQ(Motor::Level(T::NaturallyAspirated, g, 0), Motor::Level(T::NaturallyAspirated, g, 0.99f));
        EXPECT_EQ(Motor::Level(Motor::Type(7), g, 0.3f), Motor::Level(T::NaturallyAspirated, g, 0.3f));
    }
    EXPECT_FLOAT_EQ(Motor::Level(T::NaturallyAspirated, 0, 0.5f), 0.79f);
    EXPECT_FLOAT_EQ(Motor::Level(T::NaturallyAspirated, 5, 0.5f), 0.61f);
    // The turbo curve starts at half, climbs to 0.95 at the top of gear 1 and is continuous across gears.
    EXPECT_EQ(Motor::Level(T::Turbo, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(Motor::Level(T::Turbo, 1, 1), 0.95f);
    EXPECT_FLOAT_EQ(Motor::Level(T::Turbo, 5, 1), 0.60f);
    for (int g = 0; g + 1 < Motor::gears; ++g)
        EXPECT_NEAR(Motor::Level(T::Turbo, g, 0.99999f), Motor::Level(T::Turbo, g + 1, 0), 1e-4f) << g;
    EXPECT_FLOAT_EQ(Motor::Level(T::Turbo, 1, 0.25f), 0.8f + (0.95f - 0.8f) * 0.5f);
}

class MotorUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        cartest::FreshEngine();
        car = &platform::GameObject::Create("Car").AddComponent<Car>();
        car->maxSpeed = 180;
        car->acceleration = 1.2f;
    }
    void TearDown() override { platform::MainLoop::Reset(); }
    Car* car = nullptr;
};

TEST_F(MotorUpdateTest, GearTorqueAndSoundFollowTheSpeedRate) {
    Motor motor(*car, Motor::Type::Turbo);
    EXPECT_EQ(motor.sound.type, MotorSound::Type::Idle);
    struct Case {
        float speed;
        bool gas;
        float acceleration;
        MotorSound::Type sound;
        int gear;
    };
    const Case cases[] = {
        {0, true, 0.5f * 1.2f, MotorSound::Type::Idle, -1}, // under 1 %: idle, gear 0 torque
        {45, true, Motor::Level(Motor::Type::Turbo, 1, 0.5f) * 1.2f, MotorSound::Type::Gears, 1},
        {179.9f, true, Motor::Level(Motor::Type::Turbo, 5, 179.9f / 30 - 5) * 1.2f, MotorSound::Type::Gears,
         5},
        {180, true, 0, MotorSound::Type::V_Max, -2}, // at top speed: no torque
        {176, true, Motor::Level(Motor::Type::Turbo, 5, 176.0f / 30 - 5) * 1.2f, MotorSound::Type::V_Max,
         -2}, // held at top speed while the gas stays down
        {176, false, Motor::Level(Motor::Type::Turbo, 5, 176.0f / 30 - 5) * 1.2f, MotorSound::Type::Gears, 5},
    };
    for (const Case& c : cases) {
        car->speed = c.speed;
        car->gasPressed = c.gas;
        motor.Update();
        EXPECT_FLOAT_EQ(motor.acceleration, c.acceleration) << c.speed;
        EXPECT_EQ(motor.sound.type, c.sound) << c.speed;
        if (c.gear >= 0) {
            EXPECT_EQ(motor.sound.clipId, c.gear) << c.speed;
        }
    }
}

} // namespace
