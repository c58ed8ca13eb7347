// CameraController: the race camera. The rig (this object, which carries the engine camera) is placed by
// the countdown until "Go"; from then on one of two rigs follows the car once per physics step: the
// delayed chase rig behind the car, or a rig fixed to the car at the bonnet or the bumper, chosen by the
// camera preference. The race controller switches it off at the finish: the chase rig stays where it
// was, the fixed rig rides on with the car unsmoothed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"

#include <memory>

class Car;

namespace platform {
class Camera;
class MeshRenderer;
class Transform;
} // namespace platform

class CameraController : public platform::Component {
public:
    class ICamera {
    public:
        virtual ~ICamera() = default;
        /// One physics step of following.
        virtual void Update() = 0;
        /// Changes the follow lag (0 quick .. 1 lazy).
        virtual void SetDelay(float value) = 0;
    };

    /// Behind the car, closing on its camera point a share of the way each step.
    class DelayedTailing : public ICamera {
    public:
        static constexpr float lookSpeed = 4.5f; ///< declared; the rig turns at once
        static constexpr int followSpeedZ = 35;  ///< along the camera point's forward axis
        float followSpeed = 8;                   ///< across and up: 8, or 12 for a car that cannot drift

        DelayedTailing(Car& car, platform::Transform& rig);
        void Update() override;
        void SetDelay(float value) override;

    private:
        platform::Ref<platform::MeshRenderer> target;
        platform::Ref<platform::Transform> point;
        platform::Transform& transform;
    };

    /// On the car (the bonnet or the bumper), its turn smoothed.
    class Tailing : public ICamera {
    public:
        /// Smoothing share per step towards the car's rotation.
        static constexpr float turnShare = 0.07f;
        platform::Quaternion quaternion{0, 0, 0, 0};

        Tailing(Car& car, CameraController& camera, bool bonnet);
        void Update() override;
        void SetDelay(float) override {}

    private:
        platform::Ref<Car> car;
        CameraController& camera;
    };

    /// The bumper rig's place on the car for a body box of `bodySize`: its top, half its depth ahead.
    static platform::Vector3 BumperPosition(const platform::Vector3& bodySize);

    /// The engine camera on the rig.
    platform::Camera* Camera() const;

    /// "Go": enables the controller and its camera, then the rig of the camera preference.
    void Begin(Car& car);
    /// Switches the following off (also what the finish does).
    void Stop() { SetEnabled(false); }
    void SetDelay(float value);
    /// The rig in use, or null before "Go".
    ICamera* Rig() const { return camera.get(); }
    /// Back to the countdown's state: no rig, the rig object free of the car (a restart).
    void Reset();

    void FixedUpdate() override;

private:
    std::unique_ptr<ICamera> camera;
};
