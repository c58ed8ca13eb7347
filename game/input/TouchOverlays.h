// TouchOverlays: the on-screen graphics of the touch layouts in the game's look, built under the race
// HUD's in-game part (a rect over the 1920 x 1080 HUD sheet): the arrows layout's steering arrows and
// pedals, the wheel layout's pedals and steering wheel (the child "Wheel"), the recommended layout's pad.
// None of them takes pointer input: the layouts read the touches themselves.
#pragma once

#include "game/ui/look/Look.h"

namespace platform {
class GameObject;
class Transform;
} // namespace platform

class TouchOverlays {
public:
    /// The zones on the 1920-unit sheet follow the layouts' 16:9 limits: left arrow [0, 288), right arrow
    /// [288, 576), brake pedal (1248, 1632], gas pedal beyond 1632.
    static constexpr LookRect leftArrow{40, 808, 208, 208};
    static constexpr LookRect rightArrow{328, 808, 208, 208};
    static constexpr LookRect brakePedal{1320, 720, 240, 296};
    static constexpr LookRect gasPedal{1664, 720, 224, 296};
    /// The steering wheel's and the pad's sizes; both are centred where the finger landed.
    static constexpr float wheelSize = 336;
    static constexpr float padSize = 208;

    /// The recommended layout's pad (hidden until a thumb holds it): a ring with the gas chevron, and the
    /// brake mark one tenth of the screen's height below.
    static platform::GameObject& Recommended(platform::Transform& inGame);
    /// The arrows layout: the two arrows at the left, the brake and gas pedals at the right.
    static platform::GameObject& ArrowsControl(platform::Transform& inGame);
    /// The wheel layout: the pedals and the steering wheel "Wheel" (hidden until a finger holds it).
    static platform::GameObject& WheelControl(platform::Transform& inGame);
};
