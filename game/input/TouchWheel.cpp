// TouchControl::Wheel: a drag pad shown as a steering wheel, and two pedals.
#include "game/input/TouchWheel.h"

#include "game/input/TouchOverlays.h"
#include "game/util/ScreenUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

#include <algorithm>

using MyUtils::ScreenUtils;

namespace {

// Sorts fingers into gas, brake or steering by their x, and shows the steering as a turning wheel.
// Tap gives the pad a finger, OnEndUpdate turns that finger's drag into a steering value, and
// RotateWheel passes the value on to the base class and the graphic. Without an inGame parent
// there is no graphic, and the steering still works.
platform::GameObject* WheelChild(platform::GameObject* overlay) {
    if (!overlay) return nullptr;
    platform::Transform* child = overlay->transform().Find("Wheel");
    return child ? &child->gameObject() : nullptr;
}

} // namespace

void TouchControl::Wheel::WheelModel::Rotate(float value) {
    if (gameObject)
        gameObject->transform().SetLocalRotation(platform::Quaternion::Euler(0, 0, value * graphicTurn));
}

TouchControl::Wheel::Wheel(TouchControl& control, platform::Transform* inGame)
    : TouchScreen(control), graphic(inGame ? &TouchOverlays::WheelControl(*inGame) : nullptr) {
    model = WheelModel(WheelChild(graphic));
    gas = ScreenUtils::GetViewportRatioMargin(0.85f);
    brake = ScreenUtils::GetViewportRatioMargin(0.65f);
}

void TouchControl::Wheel::Tap(Finger& finger) {
    const float x = finger.X();
    // Gas is tested first, because a finger beyond both limits would also pass the brake test.
    if (x > gas) {
        PressGas();
    } else if (x > brake) {
        PressBrake();
    } else if (!pad.Exists()) {
        // The pad needs the shared FingerPtr, not the reference, so the list is searched for the
        // same object.
        for (const FingerPtr& held : control.fingers())
            if (held.get() == &finger) pad.SetFinger(held);
    }
}

void TouchControl::Wheel::OnEndUpdate() {
    if (pad.Exists())
        RotateWheel(std::clamp(pad.Horizontal() * dragGain, -1.0f, 1.0f));
    else
        model.Disable();
}

void TouchControl::Wheel::RotateWheel(float value) {
    TouchScreen::RotateWheel(value);
    model.Rotate(value);
    model.Enable(pad);
}
