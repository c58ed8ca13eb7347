// Car handling: the steering filters, braking assistance, drift grip, smoke and the drift's decay.
#include "game/car/Car.h"
#include "game/car/Wheel.h"
#include "game/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

using platform::Mathf;

namespace {

// Zero, positive or negative zero alike, gives 0, so a released steering input counts as a
// direction of its own.
int Sign(float v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

/// Moves `from` towards `to` by at most `step` (>= 0).
float MoveTowards(float from, float to, float step) {
    // Returning the target itself, not a sum close to it, prevents overshoot and lets later exact
    // tests such as readyWheelsAngle == 0 succeed.
    if (std::fabs(to - from) <= step) return to;
    return from + float(Sign(to - from)) * step;
}

} // namespace

// --- Steering filters -------------------------------------------------------------------------------

float Car::RawControl::GetWheelsAngle(float) {
    return car.wheelRotation * car.wheelsRotation.max;
}

void Car::RawControl::SetWheelRotation(float value) {
    car.wheelRotation = value;
}

Car::Assistance::Assistance(Car& car) : RawControl(car), speedTresholds(Car::speedTresholds) {
    // An undriftable car keeps its full lock up to speed 30.
    if (car.drivingPhysic == DrivingPhysic::Undriftable) speedTresholds[0] = 30;
}

// Moves the steering at most rotationSpeed per call. Switching a held 1 to -1 with a rotationSpeed
// of 0.1 gives 0 and then -0.1 within the same call.
void Car::Assistance::SetWheelRotation(float value) {
    const int s = Sign(value);
    // Releasing or reversing the input snaps the steering back to the centre first.
    if (s != lastWheelRotationSign) car.wheelRotation = 0;
    car.wheelRotation = MoveTowards(car.wheelRotation, value, rotationSpeed);
    lastWheelRotationSign = s;
}

float Car::Assistance::GetWheelsAngle(float speed) {
    const CarInfo::WheelsRotation& angles = car.wheelsRotation;
    float f = angles.max;
    // Searches from the fastest band down, so the first threshold not above the speed is the right
    // one. Below speedTresholds[0] nothing matches and the full lock stays.
    for (int i = 2; i >= 0; --i) {
        const float low = float(speedTresholds[std::size_t(i)]);
        if (low <= speed) {
            const float high = float(speedTresholds[std::size_t(i) + 1]);
            f = Mathf::Lerp(angles[i], angles[i + 1], (speed - low) / (high - low));
            break;
        }
    }
    // wheelsAngle is a fraction of the current lock f. Dividing the step by f cancels the
    // multiplication in the return, so at a steady speed the real angle turns by at most
    // angles.max * rotatingSpeed per call, however small the lock is.
    wheelsAngle =
        MoveTowards(wheelsAngle, car.wheelRotation, angles.max * Engine::Car::Wheel::rotatingSpeed / f);
    return f * wheelsAngle;
}

// Skips both gradual filters: braking above 30 with the wheels already turned jumps to full lock
// on the side of the last input, or straight to the centre if that input was 0.
void Car::Assistance::SetRotationBonus() {
    if (car.lightsType == CarLight::Type::Brake && car.speed > 30 && wheelsAngle != 0) {
        car.wheelRotation = float(lastWheelRotationSign);
        wheelsAngle = float(lastWheelRotationSign);
    }
}

// --- Braking assistance -----------------------------------------------------------------------------

Car::SlowBraking::SlowBraking(Car& car) : brake(car.brake), assistanceBrake(float(car.brake)), car(car) {}

void Car::SlowBraking::Assist() {
    if (car.brakePressed && car.wheelRotationValue != 0 && car.speed > 0) {
        // The fading force stays in a float, and only the value handed over is truncated: a brake
        // of 1000 gives 1000, 980, 960 on successive calls.
        car.SetBrake(int(assistanceBrake));
        assistanceBrake *= 0.98f;
        lastValue = true;
    } else if (lastValue) {
        // Runs once after assisted braking ends, restoring the full force and restarting the fade
        // for the next time.
        assistanceBrake = float(brake);
        car.SetBrake(brake);
        lastValue = false;
    }
}

// --- Turn, grip and drift ---------------------------------------------------------------------------

void Car::Turn() {
    // The input goes in first because GetWheelsAngle works from the wheelRotation it leaves
    // behind.
    control->SetWheelRotation(wheelRotationValue);
    const float a = control->GetWheelsAngle(speed);
    readyWheelsAngle = a;
    if (drivingPhysic != DrivingPhysic::Undriftable) {
        // Must precede SetWheelsStiffness: the angle uses the grip left by the previous step, and
        // SetDriftBonus reads readyWheelsAngle to decide whether the drift may decay.
        readyWheelsAngle = a * GetStiffnessStrengthValue();
        SetWheelsStiffness();
    }
    const float angle = readyWheelsAngle;
    FrontWheels([angle](Wheel& w) { w.Rotate(angle); });
}

// Steering gain that compensates for lost grip. At speed 100 with d = 0.5 it is 1 + 0.5 * (3.6 -
// 1) = 2.3; with stiffnessStrength at 1 it stays 1. The gain blends in from 30 to 45 and out from
// 120 to 125, so the angle does not jump.
float Car::GetStiffnessStrengthValue() const {
    if (speed < 30 || speed > 125) return 1;
    const float d = (1 - stiffnessStrength) / diffStiffnessStrength;
    const float bonus = 1 + d * (Mathf::Lerp(2.5f, 3.6f, (speed - 50) / 50) - 1);
    if (speed < 45) return Mathf::Lerp(1, bonus, (speed - 30) / 15);
    if (speed <= 120) return bonus;
    return Mathf::Lerp(bonus, 1, (speed - 120) / 5);
}

void Car::SetWheelsStiffness() {
    platform::WheelFrictionCurve curve = wheels[0]->collider->sidewaysFriction;
    // Updates stiffnessStrength, which the next line turns into this step's grip factor.
    SetDriftBonus();
    const float k = GetBrakingStiffnesSpeedBonus();
    SetSmokeEmission(k);
    curve.stiffness = k * Mathf::Lerp(2, 5, (speed - 135) / 100);
    AllWheels([&curve](Wheel& w) { w.collider->sidewaysFriction = curve; });
}

float Car::GetBrakingStiffnesSpeedBonus() const {
    const float s = stiffnessStrength;
    // The exact comparison works because EndDrift assigns maxStiffnessStrength itself; without a
    // drift the factor is 1.
    if (speed < 5 || speed > 125 || s == maxStiffnessStrength) return 1;
    // Reaches 0.2 * s at speed 20, the same value the next branch starts from.
    if (speed < 20) return Mathf::Lerp(1, 0.2f * s, (speed - 5) / 15);
    if (speed <= 120) return speed * s / 100;
    return Mathf::Lerp(s, 1, (speed - 120) / 5);
}

void Car::SetSmokeEmission(float k) {
    // Less grip means more smoke: k = 1 gives 0, k = 0.75 gives 0.5, and k = 0.5 or lower gives
    // the full 1.
    const float v = std::min(1 - (k - 0.5f) * 2, 1.0f);
    if (v == oldSmokeEmission) return;
    BackWheels([v](Wheel& w) { w.SetEmission(v); });
    oldSmokeEmission = v;
}

void Car::SetDriftBonus() {
    switch (lightsType) {
    case CarLight::Type::Brake:
        if (speed > 30) {
            if (!IsDrifting())
                BeginDrift();
            else
                stiffnessStrength = std::max(stiffnessStrength - driftBonusPerFrame, minStiffnessStrength);
        }
        // A changed count tells a running RemoveDriftBonus to stop, since braking or reversing has
        // taken over.
        ++driftBonusStep;
        break;
    case CarLight::Type::Reverse:
        EndDrift();
        ++driftBonusStep;
        break;
    case CarLight::Type::None:
        // The flag keeps a second decay routine from starting beside the running one.
        if (removingDriftBonus || !IsDrifting()) break;
        if (readyWheelsAngle == 0) StartRoutine(RemoveDriftBonus());
        break;
    }
}

void Car::BeginDrift() {
    stiffnessStrength = startStiffnessStrength;
    BackWheels([](Wheel& w) { w.StartEffect(); });
    control->SetRotationSpeed(driftableCarSpeedRotation);
}

void Car::EndDrift() {
    stiffnessStrength = maxStiffnessStrength;
    BackWheels([](Wheel& w) { w.StopEffect(); });
    control->SetRotationSpeed(undriftableCarSpeedRotation);
}

// While the decay routine runs, only a request is left here; the routine ends the drift when it
// next resumes.
void Car::CancelDrift() {
    if (!IsDrifting()) return;
    if (!removingDriftBonus)
        EndDrift();
    else
        cancelDrift = true;
}

// Gives grip back by driftLossPerFrame per fixed step. If braking or Drift() interrupts it,
// stiffnessStrength keeps its partly recovered value and the drift goes on from there.
platform::Routine Car::RemoveDriftBonus() {
    removingDriftBonus = true;
    const unsigned int start = driftBonusStep;
    while (!Drift() && driftBonusStep == start && !cancelDrift) {
        stiffnessStrength += driftLossPerFrame;
        if (stiffnessStrength >= maxStiffnessStrength) {
            EndDrift();
            break;
        }
        co_await platform::WaitForFixedUpdate{};
    }
    // Clearing the request here keeps it from stopping the next decay at once.
    if (cancelDrift) {
        cancelDrift = false;
        EndDrift();
    }
    removingDriftBonus = false;
}
