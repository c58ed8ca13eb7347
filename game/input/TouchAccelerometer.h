// TouchControl::Accelerometer: the left half brakes, the right half is gas, and tilting the device steers.
#pragma once

#include "game/input/TouchControl.h"

class TouchControl::Accelerometer : public TouchControl::TouchScreen {
public:
    /// Tilt readings up to this size (in g along the screen's x axis) are the hands' shaking.
    static constexpr float deadzone = 0.06f;
    /// A reading of 0.25 g is full lock.
    static constexpr float gain = 4.0f;

    explicit Accelerometer(TouchControl& control) : TouchScreen(control) {}

    void Tap(Finger& finger) override;
    void OnEndUpdate() override;
};
