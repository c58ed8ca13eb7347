// Car: the per-step sequence, pedals, collisions, placing and finishing.
#include "game/car/Car.h"

#include "game/car/CarAudio.h"
#include "game/car/CarPoseReport.h"
#include "game/car/Wheel.h"
#include "game/core/Engine.h"
#include "game/core/Info.h"
#include "game/persistence/Preference.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

// Turns pedals and steering into wheel torques once per physics step: FixedUpdate samples the
// body's velocities and the wheels' rpm, chooses a drive or brake factor, steers through Turn and
// writes the torques to the colliders. Begin must come first, as it creates the motor and enables
// the component; Brake ends the stepping and leaves its torque on the wheels. The sampled
// velocities also serve OnImpact and Drift.
Car::Car() {
    // Idle through the countdown: Begin enables the per-step work.
    SetEnabled(false);
    control = std::make_unique<RawControl>(*this);
}

void Car::Begin(const CarInfo& info, CarLight* light, CarAudio* audio) {
    carLight = light;
    carAudio = audio;
    // Reverse drive comes from the authored value, the same for every car.
    reversing = acceleration * -0.4f;
    motor.emplace(*this, info.motor);
    // Must stay below the line that derives reversing, which needs the authored value: 0.7 * -0.4
    // gives -0.28.
    acceleration = info.accelerationPower;
    maxSpeed = float(info.maxSpeed);
    brake = info.brake;
    drivingPhysic = info.physic;
    if (rigidbody) rigidbody->constraints = platform::RigidbodyConstraints::None;
    SetEnabled(true);
    wheelsRotation = info.wheelsRotation;
    damageMultiplier = info.damageMultiplier;
    // Comes after brake is set, because SlowBraking keeps the brake torque it finds when it is
    // made.
    if (Preference::brakingAssistance == Preference::BrakingAssistance::Enabled)
        brakingAssistance = std::make_unique<SlowBraking>(*this);
    else
        brakingAssistance.reset();
    speedBoost = beginningBoost;
}

void Car::AddAssistance() {
    control = std::make_unique<Assistance>(*this);
}

void Car::RemoveAssistance() {
    control = std::make_unique<RawControl>(*this);
}

void Car::FixedUpdate() {
    assert(rigidbody && motor && "Begin on an assembled car comes first");
    velocity = rigidbody->velocity();
    angularVelocity = rigidbody->angularVelocity();
    brakeValue = 0;
    lightsType = CarLight::Type::None;
    motorValue = 0;
    speed = velocity.magnitude() * Engine::Car::speedMultiplier;
    rpm = 0;
    AllWheels([this](Wheel& w) { rpm += w.collider->rpm(); });
    motor->Update();
    if (brakingAssistance) brakingAssistance->Assist();
    // The brake pedal wins over the gas pedal.
    if (brakePressed) {
        // The sign of the summed rpm tells which way the car rolls. At exactly 0 this pedal
        // reverses, just as the gas pedal drives forward at 0.
        if (rpm > 0) {
            brakeValue = 1;
            lightsType = CarLight::Type::Brake;
        } else {
            motorValue = reversing;
            lightsType = CarLight::Type::Reverse;
        }
    } else if (gasPressed) {
        if (rpm < 0) {
            brakeValue = 1;
            lightsType = CarLight::Type::Brake;
        } else {
            motorValue = motor->acceleration;
        }
    }
    if (drivingPhysic != DrivingPhysic::Undriftable) control->SetRotationBonus();
    if (carLight) carLight->UpdateLights(lightsType);
    if (carAudio && carAudio->currentClip) carAudio->Play(motor->sound, gasPressed || brakePressed);
    Turn();
    // The boost scales reverse drive too: with reversing at -0.28, a boost of 2 and full power,
    // each front wheel gets -0.28 * 325 * 2 = -182 N·m.
    const float torque = motorValue * motorTorque * speedBoost * power;
    FrontWheels([torque](Wheel& w) { w.collider->motorTorque = torque; });
    // Written on every step, so that a brakeValue of 0 releases the wheels once braking ends.
    const float brakeTorque = brakeValue * float(brake);
    AllWheels([brakeTorque](Wheel& w) { w.collider->brakeTorque = brakeTorque; });
    ReduceBoost();
}

void Car::Update() {
    for (Wheel* w : wheels)
        if (w) w->UpdatePositionAndRotation();
}

// From 2.0 the boost reaches its floor of 1 after about 200 steps of 0.005, which at 0.02 real
// seconds a step makes the 4 seconds of duration.
void Car::ReduceBoost() {
    speedBoost = std::max(speedBoost - boostReduction, 1.0f);
}

// Runs for new and for lasting contacts, but not before Begin or after Brake, when the component
// is disabled. With a multiplier of 1, a velocity change of 2 and an angular change of 1 give an
// impact of 2.6: damage 0.0416, and a running drift is cancelled.
void Car::OnImpact(const platform::Collision& collision) {
    (void)collision;
    if (Info::freeRide || !isActiveAndEnabled() || !rigidbody) return;
    // The stored velocities are the step's start, so the difference is what the contact did.
    const float impact = (0.6f * (angularVelocity - rigidbody->angularVelocity()).magnitude() +
                          (velocity - rigidbody->velocity()).magnitude()) *
                         damageMultiplier;
    if (impact < 1) return;
    if (damageCar) damageCar(impact * 1.6f / 100);
    if (impact > 1.5f && IsDrifting()) CancelDrift();
}

void Car::Set(const platform::Vector3& position, const platform::Vector3& rotation) {
    transform().SetPosition(position);
    transform().SetEulerAngles({rotation.x + 90, rotation.y + 180, rotation.z});
}

void Car::Brake(int strength) {
    brake = strength;
    // Without this the next FixedUpdate would overwrite the torques set below with the pedals'
    // values.
    SetEnabled(false);
    const float torque = float(brake);
    AllWheels([torque](Wheel& w) {
        w.collider->motorTorque = 0;
        w.collider->brakeTorque = torque;
    });
}

void Car::OnFinish() {
    Brake(1000);
    if (carAudio) carAudio->Stop();
    BackWheels([](Wheel& w) { w.StopEffect(); });
}

void Car::OnQuit() {
    // The lamp materials are shared by every car of the model: none may stay lit.
    if (carLight) carLight->UpdateLights(CarLight::Type::None);
}

void Car::OnApplicationQuit() {
    if (!CarPoseReport::enabled) return;
    std::printf("zarn: %s\n", CarPoseReport::Line(*this).c_str());
    std::fflush(stdout);
}

// Asks the body directly, so it stays current after Brake, when the speed field keeps its last
// step's value.
float Car::Speed() const {
    return (rigidbody ? rigidbody->velocity().magnitude() : 0) * Engine::Car::speedMultiplier;
}

platform::MeshRenderer* Car::Body() const {
    return GetComponentInChildren<platform::MeshRenderer>();
}

platform::Transform* Car::CameraPoint() const {
    return transform().Find("CameraPoint");
}

// For a unit velocity, local.z is the cosine of the angle between the travel and the transform's z
// axis, so the limit lies near 16 degrees whatever the speed.
bool Car::Drift() const {
    const platform::Vector3 local = transform().InverseTransformDirection(velocity.normalized());
    return local.z < 0.96f;
}
