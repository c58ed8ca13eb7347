// TouchControl::Wheel: a steering wheel that appears under the finger on the left part of the screen and
// turns as the finger drags sideways; brake and gas pedals at the right.
#pragma once

#include "game/input/TouchControl.h"

class TouchControl::Wheel : public TouchControl::TouchScreen {
public:
    /// A drag of 1/12 of the screen's width is full lock.
    static constexpr float dragGain = 12.0f;
    /// The wheel graphic's turn at full lock to the right, degrees (negative: clockwise on the screen).
    static constexpr float graphicTurn = -135.0f;

    /// The wheel graphic: the overlay's child named "Wheel", turned with the steering.
    class WheelModel : public TouchScreen::Model {
    public:
        using Model::Model;
        void Rotate(float value);
    };

    /// The pedals and the wheel go under `inGame` (none without).
    Wheel(TouchControl& control, platform::Transform* inGame);

    void Tap(Finger& finger) override;
    void OnEndUpdate() override;
    /// Steers and turns the graphic, showing it where the pad's finger landed.
    void RotateWheel(float value) override;

    Pad pad;
    WheelModel model;
    float gas, brake; ///< the pedals' left edges on this screen
    platform::GameObject* graphic = nullptr;
};
