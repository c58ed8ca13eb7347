// InputLogEvent: one input event as Input took it, the unit an input log records and plays back.
#pragma once

#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>

namespace platform {

/// One call into Input's state machine between BeginFrame and EndFrame: an Inject* call, or a device hook
/// of InputEvents (a pad or joystick plugged or unplugged, a touch screen found, focus lost). Played back
/// through the same entry, it leaves Input exactly as the original did.
struct InputLogEvent {
    /// The numbers are stored in log files: never renumber, only add.
    enum class Kind : std::uint8_t {
        Key = 1,             ///< index: KeyCode, down
        MouseButton = 2,     ///< index: button, down
        MouseMove = 3,       ///< value.x, value.y: position in pixels, y up
        MouseScroll = 4,     ///< value.x, value.y
        Touch = 5,           ///< finger, value.x, value.y, phase
        Text = 6,            ///< text (UTF-8)
        GamepadButton = 7,   ///< index: pad, sub: button, down
        GamepadAxis = 8,     ///< index: pad, sub: axis, value.x
        JoystickAxis = 9,    ///< index: joystick, sub: axis, value.x
        AxisValue = 10,      ///< text: axis name, value.x
        Acceleration = 11,   ///< value
        GamepadConnect = 12, ///< index: slot
        GamepadDisconnect = 13,
        JoystickConnect = 14,
        JoystickDisconnect = 15,
        TouchDevice = 16, ///< down: present
        FocusLost = 17,   ///< everything held goes up, touches are canceled
    };
    static constexpr int lastKind = 17;

    Kind kind = Kind::Key;
    int index = 0;
    int sub = 0;
    bool down = false;
    long long finger = 0;
    Vector3 value;
    TouchPhase phase = TouchPhase::Began;
    std::string text;
};

} // namespace platform
