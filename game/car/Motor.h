// Motor: the car's six-gear engine: the gear and torque factor from the speed, and the sound state.
#pragma once

#include "game/car/MotorSound.h"

class Car;

struct Motor {
    /// Torque curve family of a car's engine.
    enum class Type {
        NaturallyAspirated = 0,
        Turbo = 1,
    };

    /// Number of gears (torque levels), indices 0..5.
    static constexpr int gears = 6;

    /// The torque level of `gear` (0..5) at `progress` x through it (0 up to just under 1). Any type other
    /// than Turbo has the naturally aspirated levels.
    static float Level(Type type, int gear, float progress);

    /// `car` is not owned and outlives the motor.
    Motor(Car& car, Type type);

    /// Once per physics step after the car's speed is known: the gear from the car's SpeedRate, the
    /// torque factor of this step (0 at or above the top speed) and a fresh sound state.
    void Update();

    MotorSound sound{MotorSound::Type::Idle, -1, -1}; ///< the engine sound's state of this step
    float acceleration = 0; ///< torque factor of this step, already times the car's acceleration

private:
    Car* car;
    Type type;
};
