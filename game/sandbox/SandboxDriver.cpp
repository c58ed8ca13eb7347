// SandboxDriver: the keys and pad buttons of the sandbox, and the pedals and wheel of the car.
#include "game/sandbox/SandboxDriver.h"

#include "game/car/Car.h"
#include "game/input/DriveLog.h"
#include "platform/input/Input.h"
#include "platform/os/Application.h"

#include <cmath>

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::KeyCode;

namespace {

/// Held now, or pressed and released within this frame.
bool Held(KeyCode key) {
    return Input::GetKey(key) || Input::GetKeyDown(key);
}
bool Pressed(KeyCode key) {
    return Input::GetKeyDown(key);
}

float Axis(int pad, GamepadAxis axis) {
    return Input::GetGamepadAxis(pad, int(axis));
}
bool Button(int pad, GamepadButton button) {
    return Input::GetGamepadButton(pad, int(button));
}
bool ButtonDown(int pad, GamepadButton button) {
    return Input::GetGamepadButtonDown(pad, int(button));
}

/// A stick's travel with the dead zone taken out, -1..1.
float Stick(float value) {
    const float travel = std::fabs(value);
    if (travel <= DriveInput::stickDeadZone) return 0;
    // Subtracting the dead zone first makes the output grow from 0 at its edge instead of jumping
    // to 0.15, and the division stretches what is left back to a full range. A travel of 0.575
    // gives 0.425 / 0.85 = 0.5. The cap keeps a raw value beyond 1 from steering past full lock.
    const float scaled = std::fmin((travel - DriveInput::stickDeadZone) / (1 - DriveInput::stickDeadZone), 1);
    return value < 0 ? -scaled : scaled;
}

} // namespace

DriveInput DriveInput::Read() {
    DriveInput in;
    in.gas = Held(KeyCode::UpArrow) || Held(KeyCode::W);
    in.brake = Held(KeyCode::DownArrow) || Held(KeyCode::S);
    // Opposite keys held together cancel to 0, which the choice at the end treats like no key at
    // all.
    const float keys = float(Held(KeyCode::RightArrow) || Held(KeyCode::D)) -
                       float(Held(KeyCode::LeftArrow) || Held(KeyCode::A));
    in.reset = Pressed(KeyCode::R);
    in.nextCar = Pressed(KeyCode::C);
    in.quit = Pressed(KeyCode::Escape);
    float stick = 0;
    for (int pad = 0; pad < platform::maxGamepads; ++pad) {
        // Each pad is ORed onto what the keys and earlier pads gave, so one idle pad cannot
        // release a pedal held elsewhere.
        in.gas = in.gas || Axis(pad, GamepadAxis::RightTrigger) >= triggerPress ||
                 Button(pad, GamepadButton::South);
        in.brake = in.brake || Axis(pad, GamepadAxis::LeftTrigger) >= triggerPress ||
                   Button(pad, GamepadButton::East);
        in.reset = in.reset || ButtonDown(pad, GamepadButton::Start);
        in.nextCar = in.nextCar || ButtonDown(pad, GamepadButton::North);
        const float x = Stick(Axis(pad, GamepadAxis::LeftX));
        // The stick pushed furthest wins, whatever its sign; on a tie the lower pad index keeps
        // the wheel.
        if (std::fabs(x) > std::fabs(stick)) stick = x;
    }
    in.steer = keys != 0 ? keys : stick;
    return in;
}

void SandboxDriver::Update() {
    DriveInput in = DriveInput::Read();
    // Only pedals and wheel are copied, so reset, next car or quit set by the script have no
    // effect.
    if (Car* driven = car.get(); driven && script) {
        const DriveInput scripted = script(*driven);
        in.gas = scripted.gas;
        in.brake = scripted.brake;
        in.steer = scripted.steer;
    }
    // Quit comes first and ends the frame: no callback runs after it and nothing reaches the log
    // or the car.
    if (in.quit) {
        if (onQuit)
            onQuit();
        else
            platform::Application::Quit();
        return;
    }
    if (in.reset && onReset) onReset();
    if (in.nextCar && onNextCar) onNextCar();
    // The car is fetched again because the callbacks above may have re-pointed or cleared the
    // reference.
    if (Car* driven = car.get()) {
        DriveLog::Record(DriveLogValues{in.gas, in.brake, driven->Assisted(), in.steer});
        // A played log drives with the values it recorded (a run the bot drove replays without it).
        if (const std::optional<DriveLogValues> logged = DriveLog::Read()) {
            DriveLog::Drive(*driven, *logged);
            return;
        }
        driven->PressGas(in.gas);
        driven->PressBrake(in.brake);
        driven->RotateWheel(in.steer);
    }
}
