// InputEvents: SDL events and devices (keys, text, mouse, fingers, pads, joysticks, accelerometer) into
// Input.
#include "platform/input/InputEvents.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputInternal.h"
#include "platform/os/Log.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// clang-format off
constexpr std::pair<SDL_Scancode, KeyCode> scancodes[] = {
    {SDL_SCANCODE_A, KeyCode::A}, {SDL_SCANCODE_B, KeyCode::B}, {SDL_SCANCODE_C, KeyCode::C},
    {SDL_SCANCODE_D, KeyCode::D}, {SDL_SCANCODE_E, KeyCode::E}, {SDL_SCANCODE_F, KeyCode::F},
    {SDL_SCANCODE_G, KeyCode::G}, {SDL_SCANCODE_H, KeyCode::H}, {SDL_SCANCODE_I, KeyCode::I},
    {SDL_SCANCODE_J, KeyCode::J}, {SDL_SCANCODE_K, KeyCode::K}, {SDL_SCANCODE_L, KeyCode::L},
    {SDL_SCANCODE_M, KeyCode::M}, {SDL_SCANCODE_N, KeyCode::N}, {SDL_SCANCODE_O, KeyCode::O},
    {SDL_SCANCODE_P, KeyCode::P}, {SDL_SCANCODE_Q, KeyCode::Q}, {SDL_SCANCODE_R, KeyCode::R},
    {SDL_SCANCODE_S, KeyCode::S}, {SDL_SCANCODE_T, KeyCode::T}, {SDL_SCANCODE_U, KeyCode::U},
    {SDL_SCANCODE_V, KeyCode::V}, {SDL_SCANCODE_W, KeyCode::W}, {SDL_SCANCODE_X, KeyCode::X},
    {SDL_SCANCODE_Y, KeyCode::Y}, {SDL_SCANCODE_Z, KeyCode::Z},
    {SDL_SCANCODE_0, KeyCode::Alpha0}, {SDL_SCANCODE_1, KeyCode::Alpha1}, {SDL_SCANCODE_2, KeyCode::Alpha2},
    {SDL_SCANCODE_3, KeyCode::Alpha3}, {SDL_SCANCODE_4, KeyCode::Alpha4}, {SDL_SCANCODE_5, KeyCode::Alpha5},
    {SDL_SCANCODE_6, KeyCode::Alpha6}, {SDL_SCANCODE_7, KeyCode::Alpha7}, {SDL_SCANCODE_8, KeyCode::Alpha8},
    {SDL_SCANCODE_9, KeyCode::Alpha9},
    {SDL_SCANCODE_F1, KeyCode::F1}, {SDL_SCANCODE_F2, KeyCode::F2}, {SDL_SCANCODE_F3, KeyCode::F3},
    {SDL_SCANCODE_F4, KeyCode::F4}, {SDL_SCANCODE_F5, KeyCode::F5}, {SDL_SCANCODE_F6, KeyCode::F6},
    {SDL_SCANCODE_F7, KeyCode::F7}, {SDL_SCANCODE_F8, KeyCode::F8}, {SDL_SCANCODE_F9, KeyCode::F9},
    {SDL_SCANCODE_F10, KeyCode::F10}, {SDL_SCANCODE_F11, KeyCode::F11}, {SDL_SCANCODE_F12, KeyCode::F12},
    {SDL_SCANCODE_UP, KeyCode::UpArrow}, {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}, {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_SPACE, KeyCode::Space}, {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_RETURN2, KeyCode::Return}, {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab}, {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_INSERT, KeyCode::Insert}, {SDL_SCANCODE_HOME, KeyCode::Home}, {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp}, {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl}, {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt}, {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_MINUS, KeyCode::Minus}, {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash}, {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote}, {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma}, {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0}, {SDL_SCANCODE_KP_1, KeyCode::Keypad1},
    {SDL_SCANCODE_KP_2, KeyCode::Keypad2}, {SDL_SCANCODE_KP_3, KeyCode::Keypad3},
    {SDL_SCANCODE_KP_4, KeyCode::Keypad4}, {SDL_SCANCODE_KP_5, KeyCode::Keypad5},
    {SDL_SCANCODE_KP_6, KeyCode::Keypad6}, {SDL_SCANCODE_KP_7, KeyCode::Keypad7},
    {SDL_SCANCODE_KP_8, KeyCode::Keypad8}, {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod}, {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply}, {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
};
// clang-format on

/// Our key for an SDL scancode, None for keys the game has no name for.
KeyCode KeyFromScancode(SDL_Scancode code) {
    // Built once, on the first call, so each later key event costs one array read instead of a
    // search through `scancodes`.
    static const std::array<KeyCode, SDL_NUM_SCANCODES> table = [] {
        std::array<KeyCode, SDL_NUM_SCANCODES> t{};
        t.fill(KeyCode::None);
        for (const auto& [scancode, key] : scancodes)
            t[scancode] = key;
        return t;
    }();
    return code >= 0 && code < SDL_NUM_SCANCODES ? table[code] : KeyCode::None;
}

/// Our button number for an SDL controller button, -1 for buttons without one (paddles, touchpad, misc).
int ButtonFromSdl(Uint8 button) {
    // Each button is mapped by name, so neither enumeration has to keep the other's order.
    // HandleEvent drops the event on -1.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return int(GamepadButton::South);
    case SDL_CONTROLLER_BUTTON_B:
        return int(GamepadButton::East);
    case SDL_CONTROLLER_BUTTON_X:
        return int(GamepadButton::West);
    case SDL_CONTROLLER_BUTTON_Y:
        return int(GamepadButton::North);
    case SDL_CONTROLLER_BUTTON_BACK:
        return int(GamepadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return int(GamepadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START:
        return int(GamepadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return int(GamepadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return int(GamepadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return int(GamepadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return int(GamepadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return int(GamepadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return int(GamepadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return int(GamepadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return int(GamepadButton::DpadRight);
    default:
        return -1;
    }
}

/// A controller axis reading (-32768..32767) as ours: sticks -1..1 with y up, triggers 0..1.
std::pair<int, float> AxisFromSdl(Uint8 axis, Sint16 value) {
    // Dividing by 32767 makes full positive exactly 1, while -32768 comes out slightly below -1
    // and is clamped.
    const float v = std::clamp(value / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return {int(GamepadAxis::LeftX), v};
    case SDL_CONTROLLER_AXIS_LEFTY:
        // SDL counts a stick's y downwards: pushed fully up it reads -32768, which becomes 1 here.
        return {int(GamepadAxis::LeftY), -v};
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return {int(GamepadAxis::RightX), v};
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return {int(GamepadAxis::RightY), -v};
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return {int(GamepadAxis::LeftTrigger), std::max(v, 0.0f)};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return {int(GamepadAxis::RightTrigger), std::max(v, 0.0f)};
    default:
        return {-1, 0};
    }
}

/// An open device and the slot (pad or joystick number) it fills.
template <class Handle> struct Opened {
    // Owned through the list entry: the Open functions acquire it and the matching Close function
    // releases it. Copies of the struct share the handle, and none closes it on destruction.
    Handle* handle = nullptr;
    // SDL's id for this connection, the one later events carry. The device index used for opening
    // shifts as devices come and go, so it is not kept.
    SDL_JoystickID instance = -1;
    int slot = -1;
};

// State shared by opening, closing and event handling. A device that found no free slot or failed
// to open is not listed, and its events are then dropped because the lookup finds nothing.
struct Devices {
    std::vector<Opened<SDL_GameController>> pads;
    std::vector<Opened<SDL_Joystick>> joysticks;
    SDL_Sensor* accelerometer = nullptr;
    SDL_SensorID accelerometerInstance = -1;
};

// Created on first use. Nothing in the struct closes the handles at exit, so CloseDevices has to
// be called for that.
Devices& D() {
    static Devices devices;
    return devices;
}

// Null when the id is unknown. The pointer goes into the vector, so it must not be kept across an
// open or close, which may move the entries.
template <class Handle>
Opened<Handle>* FindInstance(std::vector<Opened<Handle>>& list, SDL_JoystickID instance) {
    for (auto& o : list)
        if (o.instance == instance) return &o;
    return nullptr;
}

// Called both from OpenDevices and for an added event. Everything that can fail comes before the
// entry is stored and the slot connected, so an early return leaves no half-open pad.
void OpenGamepad(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || FindInstance(D().pads, instance)) return; // already open (present at start-up)
    const int slot = inputinternal::FreeGamepadSlot();
    if (slot < 0) {
        Log::Warning("Input: more than " + std::to_string(maxGamepads) + " game controllers; one is ignored");
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("Input: cannot open a game controller: ") + SDL_GetError());
        return;
    }
    D().pads.push_back({controller, instance, slot});
    inputinternal::ConnectGamepad(slot);
    // Sticks and triggers that are not at rest when the pad arrives send no motion until they move.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const auto [axis, value] =
            AxisFromSdl(Uint8(a), SDL_GameControllerGetAxis(controller, SDL_GameControllerAxis(a)));
        if (axis >= 0 && value != 0) Input::InjectGamepadAxis(slot, axis, value);
    }
    // SDL may return null for the name, and appending null to a std::string is undefined, hence
    // the fallback.
    Log::Info("Input: game controller " + std::to_string(slot) + ": " +
              (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed"));
}

// The id is a copy, which matters because CloseDevices passes it out of the very entry that is
// erased here.
void CloseGamepad(SDL_JoystickID instance) {
    auto& pads = D().pads;
    const auto it =
        std::find_if(pads.begin(), pads.end(), [&](const auto& o) { return o.instance == instance; });
    if (it == pads.end()) return;
    inputinternal::DisconnectGamepad(it->slot);
    SDL_GameControllerClose(it->handle);
    pads.erase(it);
}

void OpenJoystick(int deviceIndex) {
    // SDL also announces game controllers as joysticks. Without this test a pad would fill a pad
    // slot and a joystick slot and be read twice.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) || SDL_IsGameController(deviceIndex)) return; // pads come as pads
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || FindInstance(D().joysticks, instance)) return;
    const int slot = inputinternal::FreeJoystickSlot();
    if (slot < 0) return;
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        Log::Warning(std::string("Input: cannot open a joystick: ") + SDL_GetError());
        return;
    }
    D().joysticks.push_back({joystick, instance, slot});
    inputinternal::ConnectJoystick(slot);
    // A pedal resting at one end reads that end at once, not 0 until it is first moved.
    const int axes = std::min(SDL_JoystickNumAxes(joystick), maxJoystickAxes);
    // Unlike the pads, zero readings are injected as well. If SDL_JoystickNumAxes fails it gives a
    // negative count and the loop does not run.
    for (int a = 0; a < axes; ++a)
        Input::InjectJoystickAxis(slot, a,
                                  std::clamp(SDL_JoystickGetAxis(joystick, a) / 32767.0f, -1.0f, 1.0f));
    Log::Info("Input: joystick " + std::to_string(slot) + ": " +
              (SDL_JoystickName(joystick) ? SDL_JoystickName(joystick) : "unnamed"));
}

// SDL reports the removal of a game controller as a joystick removal too; the pad is not in this
// list, so the call does nothing for it.
void CloseJoystick(SDL_JoystickID instance) {
    auto& joysticks = D().joysticks;
    const auto it = std::find_if(joysticks.begin(), joysticks.end(),
                                 [&](const auto& o) { return o.instance == instance; });
    if (it == joysticks.end()) return;
    inputinternal::DisconnectJoystick(it->slot);
    SDL_JoystickClose(it->handle);
    joysticks.erase(it);
}

/// Window coordinates (top-left origin, in window points) to drawable pixels with y up.
Vector2 ToPixels(Uint32 windowId, float x, float y) {
    // Scale 1 remains when the window is gone or has no size, which also avoids dividing by zero.
    float scaleX = 1, scaleY = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = float(Screen::width) / float(w);
            scaleY = float(Screen::height) / float(h);
        }
    }
    // In a window of 800x600 points drawn at 1600x1200 pixels, (100, 50) becomes (200, 1200 - 100)
    // = (200, 1100).
    return {x * scaleX, float(Screen::height) - y * scaleY};
}

/// A finger's normalised position (0..1, top-left origin) to pixels with y up.
Vector2 FingerToPixels(float x, float y) {
    // On a 1600x1200 screen (0.25, 0.25) becomes (400, 900). No window is needed, as the position
    // is already a fraction.
    return {x * float(Screen::width), (1.0f - y) * float(Screen::height)};
}

/// One id per finger across touch devices.
long long FingerKey(const SDL_TouchFingerEvent& e) {
    // Finger ids may repeat on another touch device, so the device id is mixed in. The result
    // depends on the two ids alone, giving a finger the same key from down to up. The constant
    // does not fit a signed long long, so the product is unsigned and wraps instead of
    // overflowing.
    return static_cast<long long>(e.fingerId) ^ (static_cast<long long>(e.touchId) * 0x9E3779B97F4A7C15LL);
}

} // namespace

Status InputEvents::OpenDevices() {
    // Must succeed before anything is opened: OpenGamepad and OpenJoystick return at once without
    // their subsystem. On failure no device is opened.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_SENSOR) != 0)
        return Error{std::string("game controllers and sensors unavailable: ") + SDL_GetError()};
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i))
            OpenGamepad(i);
        else
            OpenJoystick(i);
    }
    // Stops at the first accelerometer that opens; if SDL_SensorOpen gives null the search goes on
    // to the next one.
    for (int i = 0; i < SDL_NumSensors() && !D().accelerometer; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        D().accelerometer = SDL_SensorOpen(i);
        D().accelerometerInstance = D().accelerometer ? SDL_SensorGetInstanceID(D().accelerometer) : -1;
    }
    if (SDL_GetNumTouchDevices() > 0) inputinternal::SetTouchDevicePresent(true);
    return {};
}

void InputEvents::CloseDevices() {
    Devices& d = D();
    // Each pass ends with one entry fewer, because the close function erases the entry whose id it
    // is given. Handles have to be closed before their subsystem is shut down below.
    while (!d.pads.empty())
        CloseGamepad(d.pads.back().instance);
    while (!d.joysticks.empty())
        CloseJoystick(d.joysticks.back().instance);
    if (d.accelerometer) SDL_SensorClose(d.accelerometer);
    // Cleared so that a late sensor event is ignored and OpenDevices can search again.
    d.accelerometer = nullptr;
    d.accelerometerInstance = -1;
    // SDL_WasInit returns those of the asked subsystems that are running, so nothing is shut down
    // when none is.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_SENSOR))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_SENSOR);
}

// Turns one SDL event into calls on Input, translating ids, ranges and coordinates on the way.
// Device events change the open lists, and later button and axis events look their slot up there.
// Events without a counterpart are ignored.
void InputEvents::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat sends further key-downs while a key is held; passing them on would look like
        // new presses.
        if (event.key.repeat) break;
        // The scancode names the physical key, so KeyCode::W stays in the same place whatever the
        // keyboard layout.
        const KeyCode key = KeyFromScancode(event.key.keysym.scancode);
        if (key != KeyCode::None) Input::InjectKey(key, event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_TEXTINPUT:
        // Typed characters come separately from keys, since layout, shift and input methods decide
        // what a press writes.
        Input::InjectText(event.text.text);
        break;

    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break; // made up from a finger: the touch is handled
        Input::InjectMouseMove(ToPixels(event.motion.windowID, float(event.motion.x), float(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break; // made up from a finger, as above
        // SDL numbers left 1, middle 2, right 3, then the side buttons; ours are left 0, right 1, middle 2.
        static constexpr int fromSdl[] = {-1, 0, 2, 1, 3, 4};
        // The bound is 5 because the table ends there; higher buttons give -1 and are dropped.
        // SDL's right button 3 gives 1.
        const int button = event.button.button <= 5 ? fromSdl[event.button.button] : -1;
        if (button < 0) break;
        // The position goes first, so the press is taken at the place of the click even if no
        // motion event came before it.
        Input::InjectMouseMove(ToPixels(event.button.windowID, float(event.button.x), float(event.button.y)));
        Input::InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // With flipped (natural) scrolling SDL reports the opposite sign; multiplying by -1 brings
        // it back.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::InjectMouseScroll(Vector2(event.wheel.preciseX, event.wheel.preciseY) * flip);
        break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        if (f.touchId == SDL_MOUSE_TOUCHID)
            break; // fingers SDL makes up from the mouse: the mouse is handled
        const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
        Input::InjectTouch(FingerKey(f), FingerToPixels(f.x, f.y), phase);
        break;
    }

    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, for a removed one the instance id, which
        // is why open and close take different arguments.
        OpenGamepad(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseGamepad(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto* pad = FindInstance(D().pads, event.cbutton.which);
        const int button = ButtonFromSdl(event.cbutton.button);
        if (pad && button >= 0)
            Input::InjectGamepadButton(pad->slot, button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto* pad = FindInstance(D().pads, event.caxis.which);
        const auto [axis, value] = AxisFromSdl(event.caxis.axis, event.caxis.value);
        if (pad && axis >= 0) Input::InjectGamepadAxis(pad->slot, axis, value);
        break;
    }

    case SDL_JOYDEVICEADDED:
        OpenJoystick(event.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        CloseJoystick(event.jdevice.which);
        break;
    case SDL_JOYAXISMOTION: {
        const auto* joystick = FindInstance(D().joysticks, event.jaxis.which);
        // Axes from maxJoystickAxes upwards are dropped, the same limit as when the joystick was
        // opened.
        if (joystick && event.jaxis.axis < maxJoystickAxes)
            Input::InjectJoystickAxis(joystick->slot, event.jaxis.axis,
                                      std::clamp(event.jaxis.value / 32767.0f, -1.0f, 1.0f));
        break;
    }

    case SDL_SENSORUPDATE:
        // Events from other sensors share this type, so the id has to match the one that was
        // opened.
        if (D().accelerometer && event.sensor.which == D().accelerometerInstance) {
            // SDL reports the push that holds the device up (m/s^2); the game wants gravity's pull in g.
            const float* a = event.sensor.data;
            // A device lying flat and still, face up, reads about (0, 0, 9.81), which becomes (0,
            // 0, -1).
            Input::InjectAcceleration(Vector3(a[0], a[1], a[2]) * (-1.0f / SDL_STANDARD_GRAVITY));
        }
        break;

    case SDL_WINDOWEVENT:
        // Once another window has the focus, key releases go there. Without this a key held during
        // the switch would seem held until pressed and released again.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) inputinternal::ReleaseEverything();
        break;

    default:
        break;
    }
}

} // namespace platform
