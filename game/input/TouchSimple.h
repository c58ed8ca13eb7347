// TouchControl::Simple: the car drives itself forward; the bottom of the screen brakes, the left and right
// halves above it steer.
#pragma once

#include "game/input/TouchControl.h"

class TouchControl::Simple : public TouchControl::TouchScreen {
public:
    static constexpr float brakeTop = 0.3f; ///< the bottom 30 % of the screen brakes

    explicit Simple(TouchControl& control) : TouchScreen(control) {}

    void Tap(Finger& finger) override {
        if (finger.Y() < brakeTop)
            PressBrake();
        else
            RotateWheel(finger.X() < 0.5f ? -1.0f : 1.0f);
    }
    void OnEndUpdate() override { AutoGas(); }
};
