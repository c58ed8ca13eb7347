// TouchControl::Arrows: two steering arrows at the left edge, the brake and gas pedals at the right; the
// zones are laid out for 16:9 and move towards the centre on wider screens.
#pragma once

#include "game/input/TouchControl.h"

class TouchControl::Arrows : public TouchControl::TouchScreen {
public:
    /// The zones' limits on a 16:9 screen.
    static constexpr float turnLeft16x9 = 0.15f, turnRight16x9 = 0.3f, brake16x9 = 0.65f, gas16x9 = 0.85f;

    /// The arrows and pedals go under `inGame` (none without).
    Arrows(TouchControl& control, platform::Transform* inGame);

    void Tap(Finger& finger) override;

    /// The limits on this screen (GetViewportRatioMargin of the 16:9 ones, when the layout was made).
    float turnLeft, turnRight, gas, brake;
    platform::GameObject* graphic = nullptr;
};
