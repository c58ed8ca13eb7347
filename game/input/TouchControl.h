// TouchControl: the race's touch schemes. Every frame it matches the screen's touches to its fingers by
// touch order, opens the pause menu for a touch that lands in the top-left corner, and hands every other
// finger to its layout (`TouchScreen`), which turns them into gas, brake and steering.
#pragma once

#include "game/input/IControl.h"
#include "game/persistence/Preference.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class GameObject;
class RectTransform;
class Transform;
} // namespace platform

class TouchControl : public IControl {
public:
    /// One touch as the layouts see it: positions in pixels (y up) and as fractions of the screen.
    class Finger {
    public:
        /// A finger without a touch (`exist` false), what a free pad holds.
        Finger() = default;
        explicit Finger(const platform::Touch& touch);

        bool exist = false;
        platform::Vector2 start; ///< where the touch was when the finger was made, pixels
        /// The touch landed in the pause corner: it opened the pause menu and never drives.
        bool pauseCorner = false;

        void Take(const platform::Touch& touch) { touch_ = touch; }
        const platform::Touch& touch() const { return touch_; }

        platform::Vector2 Position() const { return touch_.position; }
        float X() const { return GetX(touch_.position.x); }
        float Y() const { return GetY(touch_.position.y); }
        float StartX() const { return GetX(start.x); }
        float StartY() const { return GetY(start.y); }
        bool StartOnLeftHalf() const { return StartX() < 0.5f; }
        bool StartOnRightHalf() const { return StartX() >= 0.5f; }
        /// A pixel value as a fraction of the screen's width or height.
        static float GetX(float value);
        static float GetY(float value);

    private:
        platform::Touch touch_;
    };
    using FingerPtr = std::shared_ptr<Finger>;

    /// A finger that drives a drag control; free again once its finger is gone.
    class Pad {
    public:
        static constexpr float deadzone = 0.1f;

        bool Exists() const { return finger->exist; }
        platform::Vector2 Start() const { return finger->start; }
        /// How far the finger moved down since it landed, as a share of the screen's height.
        float Down() const { return finger->StartY() - finger->Y(); }
        /// How far it moved right, as a share of the screen's width.
        float Horizontal() const { return finger->X() - finger->StartX(); }
        bool IsDown() const { return Down() > deadzone; }
        void SetFinger(FingerPtr value) { finger = std::move(value); }
        const FingerPtr& Held() const { return finger; }

    private:
        FingerPtr finger = std::make_shared<Finger>();
    };

    /// A layout: what the fingers do on the screen.
    class TouchScreen {
    public:
        /// An on-screen graphic that follows a pad: placed where the pad's finger landed when it is shown,
        /// and not moved again until it has been hidden. Without an object (no HUD) only the mark is kept.
        class Model {
        public:
            Model() = default;
            explicit Model(platform::GameObject* object);
            virtual ~Model() = default;

            platform::RectTransform* transform = nullptr;
            platform::GameObject* gameObject = nullptr;
            bool enabled = false;

            void Enable(const Pad& pad);
            void Disable();
        };

        explicit TouchScreen(TouchControl& control) : control(control) {}
        virtual ~TouchScreen() = default;

        virtual bool Assistance() const { return true; }
        virtual void PressBrake() { control.brake = true; }
        virtual void PressGas() { control.gas = true; }
        virtual void RotateWheel(float value) { control.wheelRotation = value; }
        virtual void OnEndUpdate() {}
        virtual void Tap(Finger& finger) = 0;

    protected:
        /// Gas whenever the brake is off.
        void AutoGas() {
            if (!control.brake) PressGas();
        }

        TouchControl& control;
    };

    class Recommend;
    class Simple;
    class Arrows;
    class Wheel;
    class Accelerometer;

    /// The layout of `scheme` (one of the five touch schemes), its graphics under `inGame` (the race HUD's
    /// in-game part; null: no graphics). `onPause` runs when a touch lands in the pause corner.
    TouchControl(Preference::Control scheme, platform::Transform* inGame, std::function<void()> onPause);
    ~TouchControl() override;

    bool Assistance() const override;
    bool Gas() const override { return gas; }
    bool Brake() const override { return brake; }
    float WheelRotation() const override { return wheelRotation; }
    void Update() override;

    TouchScreen& touchScreen() { return *screen; }
    const std::vector<FingerPtr>& fingers() const { return live; }

    /// The top-left corner where a landing touch opens the pause menu.
    static bool InPauseCorner(const Finger& finger) { return finger.X() < 0.15f && finger.Y() > 0.75f; }

private:
    bool brake = false, gas = false;
    float wheelRotation = 0;
    std::vector<FingerPtr> live;            ///< one per current touch, in touch order
    std::vector<FingerPtr> fingersToRemove; ///< their touch ended in the previous frame
    std::unique_ptr<TouchScreen> screen;
    std::function<void()> pause;
};
