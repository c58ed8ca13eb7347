// Car: the race car's arcade driving model over a rigid body and four wheel colliders: pedals to drive,
// brake or reverse torque, speed-dependent steering, drift grip and its decay, braking assistance and the
// start boost, all once per physics step from Begin until the finish.
#pragma once

#include "game/car/CarLight.h"
#include "game/car/Motor.h"
#include "game/catalogue/CarInfo.h"
#include "game/core/DrivingPhysic.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CollisionEvents.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Rigidbody;
class MeshRenderer;
} // namespace platform

class CarAudio;
class Wheel;

class Car : public platform::Component, public platform::ICollisionHandler {
public:
    static constexpr float beginningBoost = 2.0f;
    static constexpr float duration = 4.0f; ///< real seconds the start boost lasts
    static constexpr float boostReduction = 0.005f;
    static constexpr float driftableCarSpeedRotation = 0.02f;
    static constexpr float undriftableCarSpeedRotation = 0.1f;
    static constexpr float driftBonusPerFrame = 1.0f;
    static constexpr float driftLossPerFrame = 0.025f;
    static constexpr float maxStiffnessStrength = 1.0f;
    static constexpr float minStiffnessStrength = 0.5f;
    static constexpr float diffStiffnessStrength = 0.5f;
    static constexpr float startStiffnessStrength = 0.75f;
    /// Drive torque per front wheel at factor 1, N·m.
    static constexpr float motorTorque = 325;

    using WheelAction = std::function<void(Wheel&)>;

    /// The steering filter without assistance: the steer angle follows the input at once.
    class RawControl {
    public:
        explicit RawControl(Car& car) : car(car) {}
        virtual ~RawControl() = default;
        /// Degrees for the front wheels at `speed` (display units).
        virtual float GetWheelsAngle(float speed);
        virtual void SetWheelRotation(float value);
        virtual void SetRotationBonus() {}
        virtual void SetRotationSpeed(float) {}

    protected:
        Car& car;
    };

    /// The assisted filter: the input ramps up, the angle limit falls with speed and moves smoothly.
    class Assistance : public RawControl {
    public:
        explicit Assistance(Car& car);
        float GetWheelsAngle(float speed) override;
        void SetWheelRotation(float value) override;
        /// Braking in a turn above speed 30 puts the wheels at full lock towards the last input's side.
        void SetRotationBonus() override;
        void SetRotationSpeed(float value) override { rotationSpeed = value; }

        int lastWheelRotationSign = 0;
        float rotationSpeed = undriftableCarSpeedRotation; ///< steering position change per step
        float wheelsAngle = 0;                             ///< smoothed steering position, -1..1
        std::array<int, 4> speedTresholds;                 ///< this race's speed bands
    };

    class IBrakingAssistance {
    public:
        virtual ~IBrakingAssistance() = default;
        virtual void Assist() = 0;
    };

    /// Braking while steering loses 2 % of brake torque per step; the full torque returns at once when
    /// the player stops braking or steering.
    class SlowBraking : public IBrakingAssistance {
    public:
        explicit SlowBraking(Car& car);
        void Assist() override;

        const int brake;       ///< the car's brake torque when the assistance was made
        float assistanceBrake; ///< the softened torque
        bool lastValue = false;

    private:
        Car& car;
    };

    // Authored and per-step state (see the header comment); speeds are display units (|v| x 7.68).
    float acceleration = 0.7f; ///< before Begin: the reverse torque's base; from Begin: accelerationPower
    float maxSpeed = 180;
    int brake = 300; ///< brake torque per wheel while braking
    bool gasPressed = false;
    bool brakePressed = false;
    float wheelRotation = 0; ///< filtered steering position, -1..1
    CarInfo::WheelsRotation wheelsRotation;
    platform::Rigidbody* rigidbody = nullptr;         ///< not owned; set by the assembly
    std::array<Wheel*, 4> wheels{};                   ///< 0 and 1 front, 2 and 3 back; not owned
    float brakeValue = 0;                             ///< 0 or 1 this step
    CarLight::Type lightsType = CarLight::Type::None; ///< the rear lamp wanted this step
    float motorValue = 0;                             ///< drive torque factor this step
    float rpm = 0;                                    ///< sum of the four wheels' rpm
    float readyWheelsAngle = 0;                       ///< front steer angle this step, degrees
    float reversing = 0;
    float speed = 0;
    float speedBoost = 0;
    float damageMultiplier = 0;
    std::optional<Motor> motor;
    CarLight* carLight = nullptr; ///< not owned; none is allowed
    CarAudio* carAudio = nullptr; ///< not owned; none is allowed
    DrivingPhysic drivingPhysic = DrivingPhysic::Standard;
    std::unique_ptr<RawControl> control;
    std::unique_ptr<IBrakingAssistance> brakingAssistance;
    static constexpr std::array<int, 4> speedTresholds{0, 50, 100, 200};
    platform::Vector3 velocity;        ///< the body's velocity at the start of this step
    platform::Vector3 angularVelocity; ///< and its angular velocity
    float wheelRotationValue = 0;      ///< raw steering input, -1..1
    float power = 1;                   ///< drive torque factor lowered by damage
    bool cancelDrift = false;
    float stiffnessStrength = 1; ///< 1 = gripping, 0.5..0.75 = drifting
    unsigned int driftBonusStep = 0;
    bool removingDriftBonus = false;
    float oldSmokeEmission = 0;

    /// Receives the damage of an impact (impact x 1.6 / 100); set by the race controller.
    std::function<void(float)> damageCar;

    Car();

    /// The race starts: the car takes the catalogue figures and begins its per-step work. `light` and
    /// `audio` may be null (not owned).
    void Begin(const CarInfo& info, CarLight* light, CarAudio* audio);

    void PressGas(bool value) { gasPressed = value; }
    void PressBrake(bool value) { brakePressed = value; }
    void RotateWheel(float value) { wheelRotationValue = value; }
    void AddAssistance();
    void RemoveAssistance();
    /// The steering goes through the assisted filter (AddAssistance), not the raw one.
    bool Assisted() const { return dynamic_cast<const Assistance*>(control.get()) != nullptr; }
    /// Places the car at a start point; the model's rotation is (x + 90, y + 180, z) degrees.
    void Set(const platform::Vector3& position, const platform::Vector3& rotation);
    void OnFinish();
    void OnQuit();
    /// Stops the per-step work and holds every wheel with `strength` N·m.
    void Brake(int strength);
    void SetPower(float value) { power = value; }
    void SetBrake(int value) { brake = value; }

    float Speed() const;
    float SpeedRate() const { return speed / maxSpeed; }
    platform::MeshRenderer* Body() const;
    platform::Transform* CameraPoint() const;
    Wheel* FrontWheel() const { return wheels[0]; }
    bool IsBreking() const { return lightsType == CarLight::Type::Brake; }
    /// The car slides: its velocity in its own axes points less than 0.96 forward (also at rest).
    bool Drift() const;
    bool IsDrifting() const { return stiffnessStrength != maxStiffnessStrength; }

    /// `action(Wheel&)` for each of those wheels (called straight, nothing wrapped or allocated per step).
    template <class Action> void AllWheels(Action&& action) {
        for (Wheel* w : wheels)
            action(*w);
    }
    template <class Action> void FrontWheels(Action&& action) {
        action(*wheels[0]);
        action(*wheels[1]);
    }
    template <class Action> void BackWheels(Action&& action) {
        action(*wheels[2]);
        action(*wheels[3]);
    }

    // Steps of the physics step, public for the control filters and the race controller.
    void Turn();
    float GetStiffnessStrengthValue() const;
    void SetWheelsStiffness();
    float GetBrakingStiffnesSpeedBonus() const;
    void SetSmokeEmission(float k);
    void SetDriftBonus();
    void BeginDrift();
    void EndDrift();
    void CancelDrift();
    void SetBeginningBoost() { speedBoost = beginningBoost; }
    void ReduceBoost();

    void FixedUpdate() override;
    /// The drawn wheels and their tyre effects follow the wheels once a frame, after its physics steps.
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override { OnImpact(collision); }
    void OnCollisionStay(const platform::Collision& collision) override { OnImpact(collision); }
    /// Prints the car's pose when asked to (CarPoseReport).
    void OnApplicationQuit() override;

private:
    /// The decay of the drift, resumed after every physics step.
    platform::Routine RemoveDriftBonus();
    void OnImpact(const platform::Collision& collision);
};
