// InputAxis: the authored description of one named axis ("Horizontal", "Submit"...) and its parser.
#pragma once

#include "platform/core/Result.h"
#include "platform/input/GamepadButton.h"
#include "platform/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One named axis: digital sources (keys, pad buttons) that push it to +1 or -1, and analogue sources (a pad
/// axis on any pad, a joystick axis). The axis reads the source with the largest magnitude.
///
/// Digital sources are smoothed for Input::GetAxis: towards the pressed direction at `sensitivity` units per
/// second, back to 0 at `gravity` units per second, and with `snap` a press against the current sign starts
/// from 0 at once. Analogue sources are unsmoothed: inverted if asked, a pedal turned to 0..1, then the dead
/// zone. "Submit"-like buttons are axes too: GetButton reads their positive side.
struct InputAxis {
    struct JoystickAxis {
        int joystick = 0; ///< joystick number 0..maxJoysticks-1, or -1 for whichever joystick reads farthest
        int axis = 0;     ///< 0..maxJoystickAxes-1
        /// A pedal resting at -1 (after `invert`): read as 0 (released) .. 1 (pressed), so a resting pedal
        /// does not hold the axis at one end (a wheel's gas pedal on "Vertical" must not scroll the menus
        /// down).
        bool pedal = false;
    };

    std::string name;
    std::vector<KeyCode> positiveKeys, negativeKeys;
    std::vector<GamepadButton> positiveButtons, negativeButtons; ///< on any pad
    std::optional<GamepadAxis> gamepadAxis;                      ///< on any pad, the farthest wins
    std::optional<JoystickAxis> joystickAxis;
    float deadZone = 0.0f;    ///< analogue |v| below this reads 0; above, 0..1 is rescaled from it. [0, 1)
    float sensitivity = 3.0f; ///< digital rise, units per second (> 0): 1 is reached after 1/sensitivity s
    float gravity = 3.0f;     ///< digital fall back to 0, units per second (> 0)
    bool snap = true;         ///< digital press against the current sign restarts from 0
    bool invert = false;      ///< flips the analogue sources first (keys and buttons name their own side)

    /// The axes of an input configuration text (JSON):
    ///   { "axes": [ { "name": "Horizontal", "positiveKeys": ["D", "RightArrow"], "negativeKeys": [...],
    ///                 "positiveButtons": ["DpadRight"], "negativeButtons": [...], "gamepadAxis": "LeftX",
    ///                 "joystickAxis": { "joystick": 0, "axis": 0, "pedal": false }, "deadZone": 0.19,
    ///                 "sensitivity": 3, "gravity": 3, "snap": true, "invert": false }, ... ] }
    /// Comments (// and /* */) are allowed.
    /// Only "name" is required. Key names are KeyCodeName's; button and axis names are the enumerators of
    /// GamepadButton and GamepadAxis. An unknown field, a wrong type, a value out of range or a repeated
    /// name is an error whose message starts with `source` and names the field ("axes[2].deadZone: ...").
    static Result<std::vector<InputAxis>> Parse(std::string_view json, std::string_view source);
};

/// The enumerator's own name ("South", "DpadLeft"; "LeftX", "RightTrigger").
std::string_view GamepadButtonName(GamepadButton button);
std::string_view GamepadAxisName(GamepadAxis axis);

} // namespace platform
