// InputEvents: feeds SDL's events and devices into Input; used by the app's main loop, never by the game.
#pragma once

#include "platform/core/Result.h"

union SDL_Event;

namespace platform {

/// The SDL side of Input. Game code includes only Input.h and never sees SDL.
class InputEvents {
public:
    /// Starts SDL's game controller, joystick and sensor parts, opens the pads, joysticks and accelerometer
    /// present now and notes whether a touch screen is there. Later plugs arrive as events. Fails only when
    /// SDL cannot start those parts; the game then runs with keyboard, mouse and touch.
    static Status OpenDevices();
    /// Closes every device opened by OpenDevices or by hot-plug events (their held buttons go up).
    static void CloseDevices();
    /// Translates one event into this frame's input state: keys, text, mouse, fingers, pads (including
    /// plug and unplug), joysticks, the accelerometer and window focus loss (which releases everything
    /// held and cancels the touches). Other events are ignored. Call between Input::BeginFrame and EndFrame.
    static void HandleEvent(const SDL_Event& event);
};

} // namespace platform
