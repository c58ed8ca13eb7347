// TouchControl::Recommend: steering zones on the left, the gas pad on the right.
#include "game/input/TouchRecommend.h"

#include "game/input/TouchOverlays.h"

TouchControl::Recommend::Recommend(TouchControl& control, platform::Transform* inGame)
    : TouchScreen(control), model(inGame ? &TouchOverlays::Recommended(*inGame) : nullptr) {}

void TouchControl::Recommend::Tap(Finger& finger) {
    const float x = finger.X();
    if (x < turnLeft) {
        RotateWheel(-1);
    } else if (x < turnRight) {
        RotateWheel(1);
    } else if (!pad.Exists() && finger.StartOnRightHalf()) {
        // The finger that is being tapped is alive; find its shared record to hold on to it.
        for (const FingerPtr& held : control.fingers())
            if (held.get() == &finger) pad.SetFinger(held);
    }
}

void TouchControl::Recommend::OnEndUpdate() {
    if (!pad.Exists()) {
        model.Disable();
        return;
    }
    if (pad.IsDown())
        PressBrake();
    else
        PressGas();
    model.Enable(pad);
}
