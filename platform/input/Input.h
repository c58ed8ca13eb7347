// Input: this frame's keys, mouse, touches, pads, named axes, tilt and typed text, read by the game.
#pragma once

#include "platform/core/Result.h"
#include "platform/input/GamepadButton.h"
#include "platform/input/InputAxis.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <string>
#include <string_view>

namespace platform {

/// The input state of the current frame. The main loop drives it once per frame:
///   Input::BeginFrame(); every window event through InputEvents::HandleEvent (platform/input/InputEvents.h);
///   Input::EndFrame(unscaledDeltaTime);
/// and the game only reads it, between EndFrame and the next BeginFrame. "This frame" means the events
/// between BeginFrame and EndFrame. Everything is main-thread only.
///
/// Injection (Inject*) goes through the same state machine as real events; tests, the headless game and input
/// logs use it between BeginFrame and EndFrame like events.
class Input {
public:
    // ---- keyboard ----
    /// The key is held now (it went down in this or an earlier frame and has not gone up).
    static bool GetKey(KeyCode key);
    /// The key went down in this frame (once per press; key repeat is ignored).
    static bool GetKeyDown(KeyCode key);
    /// The key went up in this frame. A press and release inside one frame gives GetKeyDown and GetKeyUp.
    static bool GetKeyUp(KeyCode key);
    /// The UTF-8 text typed in this frame ("" when none). Backspace, Return and the arrows are keys, not
    /// text.
    static const std::string& inputString();
    /// Asks the system for text entry (input method, on-screen keyboard) while a text field has focus.
    static void StartTextInput();
    static void StopTextInput();
    static bool textInputActive();

    // ---- named axes (content/input.json) ----
    /// Replaces every axis with those of the configuration file at `path` (see InputAxis::Parse). On error
    /// the axes in use are kept and the message names the file and the field.
    static Status LoadAxes(const std::string& path);
    /// LoadAxes of the game's own configuration, content/input.json under Paths::contentPath().
    static Status LoadDefaultAxes();
    /// -1..1: keys and pad buttons smoothed (see InputAxis), analogue sources as read. An unknown name reads
    /// 0 (and is logged once).
    static float GetAxis(std::string_view name);
    /// -1..1 without smoothing: keys and buttons read -1, 0 or 1 (a key that went down in this frame counts
    /// as held, so a press shorter than a frame is seen); analogue sources after the dead zone.
    static float GetAxisRaw(std::string_view name);
    /// The axis' positive side is pressed: a positive key or button held, or an analogue source past 0.5.
    static bool GetButton(std::string_view name);
    /// GetButton became true in this frame (once however many of its keys and buttons are pressed).
    static bool GetButtonDown(std::string_view name);
    /// GetButton became false in this frame (also for a press and release inside one frame).
    static bool GetButtonUp(std::string_view name);

    // ---- mouse ----
    /// Pixels of the drawable (Screen::width/height), origin at the bottom-left, y up.
    static Vector2 mousePosition();
    /// Pixels moved in this frame, y up.
    static Vector2 mouseDelta();
    /// Wheel movement in this frame: y > 0 away from the player (scroll up), x > 0 to the right.
    static Vector2 mouseScrollDelta();
    /// Button 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // ---- touches ----
    /// The touches of this frame in touch order: a touch keeps its index until an earlier one is gone, new
    /// touches come last. Without a touch device the left mouse button is touch 0 (fingerId 0): Began on
    /// press, Moved/Stationary while held, Ended on release.
    static int touchCount();
    /// 0 <= index < touchCount(); the reference is good until the next BeginFrame.
    static const Touch& GetTouch(int index);
    /// A touch screen is present (a real touch was seen or SDL lists a touch device).
    static bool touchSupported();

    // ---- tilt ----
    /// The gravity direction in the device's axes, in g units: x to the screen's right, y to its top, z out
    /// of the screen towards the player; lying flat face up reads (0, 0, -1) and tilting the right edge down
    /// makes x positive. Zero without an accelerometer.
    static Vector3 acceleration();

    // ---- game controllers (see GamepadButton.h for the numbers) ----
    /// Pads connected now. Pad numbers are slots: a pad keeps its number while connected and a new pad takes
    /// the lowest free number, so numbers may have gaps after an unplug.
    static int gamepadCount();
    static bool GetGamepadButton(int pad, int button);
    static bool GetGamepadButtonDown(int pad, int button);
    static bool GetGamepadButtonUp(int pad, int button);
    /// Sticks -1..1 (y up), triggers 0..1; 0 for a pad that is not there.
    static float GetGamepadAxis(int pad, int axis);
    /// Joysticks that are not game controllers (wheels, pedals), numbered like pads.
    static int joystickCount();
    /// -1..1 as the device reports it (no dead zone); 0 for a joystick or axis that is not there.
    static float GetJoystickAxis(int joystick, int axis);

    // ---- driving the state (main loop) ----
    /// Starts a frame: forgets this frame's downs and ups, text, mouse and wheel deltas, and the touches that
    /// were reported Ended or Canceled.
    static void BeginFrame();
    /// Ends the event part of a frame: derives touch phases and smooths the axes over `unscaledDeltaTime`
    /// seconds (real time, >= 0).
    static void EndFrame(float unscaledDeltaTime);
    /// Back to the start state (tests): nothing held, no touches, no pads, no axes, no text.
    static void Reset();

    // ---- injection (tests, input logs, the headless game); call between BeginFrame and EndFrame ----
    static void InjectKey(KeyCode key, bool down);
    static void InjectMouseButton(int button, bool down);
    /// Moves the mouse to `position` (pixels, y up); the difference adds to mouseDelta().
    static void InjectMouseMove(Vector2 position);
    static void InjectMouseScroll(Vector2 delta);
    /// A real touch: `fingerId` names the finger for the device (any number); the reported Touch::fingerId is
    /// the small stable id. Began starts it (again), Moved/Stationary move it, Ended/Canceled end it.
    static void InjectTouch(long long fingerId, Vector2 position, TouchPhase phase);
    static void InjectText(std::string_view utf8);
    /// Connects pad `pad` as a virtual pad if it is not there.
    static void InjectGamepadButton(int pad, int button, bool down);
    static void InjectGamepadAxis(int pad, int axis, float value);
    /// Connects joystick `joystick` as a virtual device if it is not there.
    static void InjectJoystickAxis(int joystick, int axis, float value);
    /// Sets an extra analogue source of the named axis to `value` (-1..1) until injected again (0 removes
    /// it); it counts like a stick: unsmoothed, and past 0.5 it holds the axis' button.
    static void InjectAxisValue(std::string_view name, float value);
    static void InjectAcceleration(Vector3 gravityInG);
};

} // namespace platform
