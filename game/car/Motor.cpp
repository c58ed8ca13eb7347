// Motor: torque levels per gear and the per-step gear choice.
#include "game/car/Motor.h"

#include "game/car/Car.h"

#include <cassert>
#include <cmath>

namespace {

// Turbo levels climb, then fall: from + (to - from)·f(x), the differences taken in single precision.
float Ease(float from, float to, float f) {
    const float span = to - from;
    return from + span * f;
}

} // namespace

float Motor::Level(Type type, int gear, float x) {
    assert(gear >= 0 && gear < gears);
    // These levels are flat within a gear, so x has no effect on them.
    if (type != Type::Turbo) {
        static constexpr float levels[gears] = {0.79f, 0.79f, 0.71f, 0.65f, 0.62f, 0.61f};
        return levels[gear];
    }
    // Each gear starts at the level where the previous one ends, so the torque does not jump at a
    // shift. In gear 1 the square root climbs early: x = 0.25 already gives 0.875.
    switch (gear) {
    case 0:
        return Ease(0.5f, 0.8f, x * x);
    case 1:
        return Ease(0.8f, 0.95f, std::sqrt(x));
    case 2:
        return Ease(0.95f, 0.86f, x * x);
    case 3:
        return Ease(0.86f, 0.77f, x * x);
    case 4:
        return Ease(0.77f, 0.68f, x * x);
    default:
        return Ease(0.68f, 0.60f, x * x);
    }
}

Motor::Motor(Car& car, Type type) : car(&car), type(type) {}

void Motor::Update() {
    const float r = car->speed / car->maxSpeed;
    const float b = r * float(gears);
    const float whole = std::trunc(b);
    // Keeps the gear index below gears, as Level asserts. Half the top speed gives b = 3, so gear
    // 3 at progress 0.
    if (whole >= float(gears)) {
        acceleration = 0;
    } else {
        const int g = int(whole);
        acceleration = Level(type, g, b - whole) * car->acceleration;
    }
    // The previous state is passed in because Compute may carry its gear and progress over.
    sound = MotorSound::Compute(car->speed, car->maxSpeed, gears, car->gasPressed, sound);
}
