// Gamepad: triggers, stick and the bound buttons.
#include "game/input/Gamepad.h"

#include "game/input/BoundInput.h"
#include "platform/input/Input.h"

using platform::Input;
using Action = KeyBindings::Action;

// Any trigger reading above zero is full gas, because IControl reports the pedals only as on or
// off.
bool Gamepad::Gas() const {
    return Input::GetAxis("RT") > 0 || BoundInput::ButtonHeld(Action::Gas);
}

bool Gamepad::Brake() const {
    return Input::GetAxis("LT") > 0 || BoundInput::ButtonHeld(Action::Brake);
}

// The two held buttons become one steering value before Combined joins it with the axis.
float Gamepad::WheelRotation() const {
    return BoundInput::Combined(
        Input::GetAxis("Horizontal"),
        BoundInput::Steering(BoundInput::ButtonHeld(Action::Left), BoundInput::ButtonHeld(Action::Right)));
}
