// TouchControl::Arrows: fixed zones across the screen.
#include "game/input/TouchArrows.h"

#include "game/input/TouchOverlays.h"
#include "game/util/ScreenUtils.h"

using MyUtils::ScreenUtils;

// The limits are computed once, so a later change of screen shape does not move them.
TouchControl::Arrows::Arrows(TouchControl& control, platform::Transform* inGame)
    : TouchScreen(control), turnLeft(ScreenUtils::GetViewportRatioMargin(turnLeft16x9)),
      turnRight(ScreenUtils::GetViewportRatioMargin(turnRight16x9)),
      gas(ScreenUtils::GetViewportRatioMargin(gas16x9)),
      brake(ScreenUtils::GetViewportRatioMargin(brake16x9)) {
    if (inGame) graphic = &TouchOverlays::ArrowsControl(*inGame);
}

// Gas is tested before brake because its zone also lies above the brake limit. With the 16:9
// limits, 0.2 steers right, 0.7 brakes, 0.9 is gas and 0.5 does nothing.
void TouchControl::Arrows::Tap(Finger& finger) {
    const float x = finger.X();
    if (x < turnLeft)
        RotateWheel(-1);
    else if (x < turnRight)
        RotateWheel(1);
    else if (x > gas)
        PressGas();
    else if (x > brake)
        PressBrake();
}
