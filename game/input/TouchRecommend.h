// TouchControl::Recommend: the left edge steers left, the rest of the left half steers right, and a thumb
// landing on the right half becomes a pad: held for gas, dragged down for the brake.
#pragma once

#include "game/input/TouchControl.h"

class TouchControl::Recommend : public TouchControl::TouchScreen {
public:
    static constexpr float turnLeft = 0.15f;
    static constexpr float turnRight = 0.5f;

    /// The pad graphic goes under `inGame` (none without).
    Recommend(TouchControl& control, platform::Transform* inGame);

    void Tap(Finger& finger) override;
    void OnEndUpdate() override;

    Pad pad;
    Model model;
};
