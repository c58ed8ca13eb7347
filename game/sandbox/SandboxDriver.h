// SandboxDriver: the driving sandbox's controls, read once per frame and written into the car as the race
// writes them: gas, brake and steering; plus reset, next car and quit.
//   keyboard: Up/W gas, Down/S brake (reverse at rest), Left/Right or A/D steer, R reset, C next car,
//             Escape quit;
//   gamepad:  right trigger or A gas, left trigger or B brake, left stick steer, Start reset, Y next car.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>

class Car;

/// One frame of the sandbox's controls.
struct DriveInput {
    bool gas = false;
    bool brake = false;
    float steer = 0; ///< -1 full left .. +1 full right
    bool reset = false;
    bool nextCar = false;
    bool quit = false;

    /// Stick travel ignored around the centre; beyond it the travel is rescaled to 0..1.
    static constexpr float stickDeadZone = 0.15f;
    /// Trigger travel from which a trigger presses its pedal.
    static constexpr float triggerPress = 0.25f;

    /// The keyboard and every connected pad, as they are this frame. The keyboard's steering wins over a
    /// stick's when both are used.
    static DriveInput Read();
};

class SandboxDriver : public platform::Component {
public:
    /// The car the controls go to (re-pointed whenever the sandbox assembles another one).
    platform::Ref<Car> car;
    /// Asked for by R / Start, and by C / Y (run within this frame's Update).
    std::function<void()> onReset, onNextCar;
    /// Asked for by Escape instead of quitting the game, when set.
    std::function<void()> onQuit;
    /// A scripted drive: when set, its pedals and wheel for the car as it is replace the player's; the
    /// keys for reset, next car and quit still work.
    std::function<DriveInput(const Car& car)> script;

    void Update() override;
};
