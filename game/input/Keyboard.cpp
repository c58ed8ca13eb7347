// Keyboard: keys and the pad's triggers.
#include "game/input/Keyboard.h"

#include "game/input/BoundInput.h"
#include "platform/input/Input.h"

using platform::Input;
using platform::KeyCode;
using Action = KeyBindings::Action;

// W is read directly, so it gives gas whatever key is bound; the trigger counts from any reading
// above zero.
bool Keyboard::Gas() const {
    return Input::GetKey(KeyCode::W) || BoundInput::KeyHeld(Action::Gas) || Input::GetAxis("RT") > 0;
}

bool Keyboard::Brake() const {
    return Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::Space) || BoundInput::KeyHeld(Action::Brake) ||
           Input::GetAxis("LT") > 0;
}

// Only keys are read as bound steering here; Gamepad does the same with its buttons.
float Keyboard::WheelRotation() const {
    return BoundInput::Combined(
        Input::GetAxis("Horizontal"),
        BoundInput::Steering(BoundInput::KeyHeld(Action::Left), BoundInput::KeyHeld(Action::Right)));
}
