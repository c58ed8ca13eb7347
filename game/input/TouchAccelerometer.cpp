// TouchControl::Accelerometer: pedals on the screen's halves, steering from the tilt.
#include "game/input/TouchAccelerometer.h"

#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

void TouchControl::Accelerometer::Tap(Finger& finger) {
    if (finger.X() < 0.5f)
        PressBrake();
    else
        PressGas();
}

void TouchControl::Accelerometer::OnEndUpdate() {
    const float a = platform::Input::acceleration().x;
    if (std::fabs(a) > deadzone) RotateWheel(std::clamp(a * gain, -1.0f, 1.0f));
}
