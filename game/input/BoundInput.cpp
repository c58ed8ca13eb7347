// BoundInput: the bindings read from the frame's keys and pads.
#include "game/input/BoundInput.h"

#include "platform/input/GamepadButton.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

using platform::Input;

namespace {

// Bindings are plain numbers for both devices, so the keyboard's are cast to a key code here. They
// are looked up on each call and not cached, so a changed binding counts from the next query.
platform::KeyCode BoundKey(KeyBindings::Action action) {
    return platform::KeyCode(KeyBindings::Get(KeyBindings::Device::Keyboard, action));
}

int BoundButton(KeyBindings::Action action) {
    return KeyBindings::Get(KeyBindings::Device::Gamepad, action);
}

} // namespace

bool BoundInput::KeyHeld(KeyBindings::Action action) {
    return Input::GetKey(BoundKey(action));
}

bool BoundInput::KeyDown(KeyBindings::Action action) {
    return Input::GetKeyDown(BoundKey(action));
}

bool BoundInput::ButtonHeld(KeyBindings::Action action) {
    const int button = BoundButton(action);
    // Pads are tried in turn and the first one holding the button settles it.
    for (int pad = 0; pad < platform::maxGamepads; ++pad)
        if (Input::GetGamepadButton(pad, button)) return true;
    return false;
}

bool BoundInput::ButtonDown(KeyBindings::Action action) {
    return Input::GetGamepadButtonDown(0, BoundButton(action));
}
