// Control: scheme set-up, the pause and restart inputs, and the scheme's values into the car.
#include "game/input/Control.h"

#include "game/input/DriveLog.h"

#include "game/car/Car.h"
#include "game/input/BoundInput.h"
#include "game/input/Gamepad.h"
#include "game/input/Keyboard.h"
#include "game/input/SteeringWheel.h"
#include "game/input/TouchControl.h"
#include "platform/input/GamepadButton.h"
#include "platform/input/Input.h"

using platform::Input;
using Action = KeyBindings::Action;

std::shared_ptr<IControl> Control::MakeScheme(Preference::Control value, platform::Transform* inGame,
                                              std::function<void()> onPause) {
    switch (value) {
    case Preference::Control::Joystick:
        return std::make_shared<Gamepad>();
    case Preference::Control::Keyboard:
        return std::make_shared<Keyboard>();
    case Preference::Control::SteeringWheel:
        return std::make_shared<SteeringWheel>();
    default:
        return std::make_shared<TouchControl>(value, inGame, std::move(onPause));
    }
}

void Control::Begin(Car& car, platform::Transform* inGame) {
    driven = &car;
    // The touch pause corner reaches onPause as it is when it fires, so it may be wired after Begin.
    control = forcedScheme ? forcedScheme : MakeScheme(Preference::control, inGame, [this] { Pause(); });
    if (control->Assistance())
        car.AddAssistance();
    else
        car.RemoveAssistance();
}

void Control::RunUpdate() {
    const int east = int(platform::GamepadButton::East), back = int(platform::GamepadButton::Back);
    if (Input::GetKeyDown(platform::KeyCode::Escape) || Input::GetGamepadButtonDown(0, east) ||
        BoundInput::KeyDown(Action::Pause) || BoundInput::ButtonDown(Action::Pause))
        Pause();
    if (BoundInput::KeyDown(Action::Restart) || BoundInput::ButtonDown(Action::Restart) ||
        Input::GetGamepadButtonDown(0, back)) {
        if (onRestart) {
            onRestart();
            return; // the race is being set up again: nothing more to drive this frame
        }
    }
    Car* target = driven.get();
    if (!target || !control) return;
    control->Update();
    DriveLog::Feed(*control, *target);
}
