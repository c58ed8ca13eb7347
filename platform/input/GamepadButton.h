// GamepadButton, GamepadAxis: the numbers the game uses for a game controller's buttons and sticks.
#pragma once

namespace platform {

/// Buttons by their place on the pad (the letters are those of the common layout):
///
/// | number | button                    | number | button            |
/// |--------|---------------------------|--------|-------------------|
/// | 0      | South (A)                 | 8      | RightShoulder (RB)|
/// | 1      | East (B): back / pause    | 9      | LeftStick (L3)    |
/// | 2      | West (X)                  | 10     | RightStick (R3)   |
/// | 3      | North (Y)                 | 11     | DpadUp            |
/// | 4      | Back (select)             | 12     | DpadDown          |
/// | 5      | Guide                     | 13     | DpadLeft          |
/// | 6      | Start                     | 14     | DpadRight         |
/// | 7      | LeftShoulder (LB)         |        |                   |
// clang-format off
enum class GamepadButton {
    South, East, West, North, Back, Guide, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count ///< not a button: the number of buttons
};
// clang-format on

/// Sticks read -1..1 with +x right and +y UP (pushed away from the player); triggers read 0..1.
///
/// | number | axis          | number | axis          |
/// |--------|---------------|--------|---------------|
/// | 0      | LeftX         | 3      | RightY        |
/// | 1      | LeftY         | 4      | LeftTrigger   |
/// | 2      | RightX        | 5      | RightTrigger  |
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int gamepadButtonCount = static_cast<int>(GamepadButton::Count);
inline constexpr int gamepadAxisCount = static_cast<int>(GamepadAxis::Count);
/// Pads are numbered 0..maxGamepads-1 (see Input::gamepadCount()).
inline constexpr int maxGamepads = 8;
/// Joysticks that are not game controllers (steering wheels, pedals) are numbered 0..maxJoysticks-1.
inline constexpr int maxJoysticks = 8;
/// Axes read per joystick; higher axes of a device are ignored.
inline constexpr int maxJoystickAxes = 8;

} // namespace platform
