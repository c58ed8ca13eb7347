// Input: the per-frame state machine behind keys, mouse, touches, pads, joysticks, axes and text.
#include "platform/input/Input.h"

#include "platform/input/InputInternal.h"
#include "platform/input/InputLogEvent.h"
#include "platform/input/TouchTracker.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/os/Log.h"

#include <SDL.h>
#include <array>
#include <bitset>
#include <cassert>
#include <cmath>
#include <map>
#include <set>

namespace platform {

namespace {

// Size of the mouse button set. ValidMouseButton checks indexes against it, so buttons 0 to 4
// exist and a fifth extra button would be turned away.
constexpr int mouseButtonCount = 5;
/// An analogue source past this holds the axis' button.
constexpr float pressPoint = 0.5f;

/// Held buttons and this frame's presses and releases.
template <size_t N> struct ButtonSet {
    // `held` lasts across frames, while `down` and `up` describe the current frame only. A press
    // and release between two ClearEdges calls leaves both edges set and `held` clear, which is
    // how a very short tap stays visible.
    std::bitset<N> held, down, up;

    // Acts only on a change of state, so a second press of something already held (key repeat)
    // sets no new `down`, and a release of something not held sets no `up`.
    void Set(size_t i, bool pressed) {
        if (pressed && !held[i]) {
            held.set(i);
            down.set(i);
        } else if (!pressed && held[i]) {
            held.reset(i);
            up.set(i);
        }
    }
    void ClearEdges() {
        down.reset();
        up.reset();
    }
    // Turns what is held into this frame's releases. The `up` bits must be merged before `held` is
    // cleared, and OR-ing keeps releases already recorded in this frame.
    void ReleaseAll() {
        up |= held;
        held.reset();
    }
};

// One pad slot. The getters do not look at `connected`; a slot without a pad reads as idle because
// DisconnectGamepad clears its held buttons and axes.
struct Pad {
    bool connected = false;
    ButtonSet<gamepadButtonCount> buttons;
    std::array<float, gamepadAxisCount> axes{};
};

struct Joystick {
    bool connected = false;
    std::array<float, maxJoystickAxes> axes{};
};

// An axis' configuration together with what UpdateAxis last made of it. `digital` carries the
// smoothing from frame to frame, and `held` is also the previous state from which the next frame's
// edges are derived.
struct AxisRuntime {
    InputAxis config;
    float digital = 0; ///< smoothed keys and buttons
    float value = 0;   ///< GetAxis
    float raw = 0;     ///< GetAxisRaw
    bool held = false, down = false, up = false;
};

struct State {
    ButtonSet<keyCodeCount> keys;
    std::string text;
    bool textActive = false;

    Vector2 mousePosition, mouseDelta, mouseScroll;
    // False until the first mouse move, so that move sets the position without reporting a jump
    // from the origin as a delta.
    bool mousePositionKnown = false;
    ButtonSet<mouseButtonCount> mouseButtons;

    TouchTracker touches;
    // Set by SetTouchDevicePresent or by the first injected touch. While true, the left mouse
    // button starts no emulated finger.
    bool touchDevice = false;
    Vector3 acceleration;

    std::array<Pad, maxGamepads> pads;
    std::array<Joystick, maxJoysticks> joysticks;

    std::vector<AxisRuntime> axes;
    // Maps a name to a position in `axes`. Positions stay right when the vector grows, where
    // pointers would not. The transparent std::less<> lets a string_view be looked up without
    // building a string.
    std::map<std::string, int, std::less<>> axisIndex;
    std::map<std::string, float, std::less<>> injectedAxes; ///< by name, kept across LoadAxes
    // Unknown names already logged; LoadAxes empties it, so a name still missing after a reload is
    // logged once more.
    std::set<std::string, std::less<>> warnedNames;
};

// The single state, built on first use. There is no locking, so calls belong on the main thread.
State& S() {
    static State state;
    return state;
}

/// Where this frame's events go as they come (an input log being written), and whether the frame's event
/// part is open (between BeginFrame and EndFrame). Kept apart from State: Reset does not stop a log.
inputinternal::EventSink eventSink = nullptr;
// BeginFrame sets this and EndFrame clears it. Input injected outside that span still changes the
// state but does not reach the sink.
bool takingEvents = false;

/// Hands an event to the sink; `fill` sets its fields, and runs only when someone listens.
template <class Fill> void Tell(InputLogEvent::Kind kind, Fill&& fill) {
    // The check comes before the event is built, so without a sink an injection costs no more than
    // this test.
    if (!eventSink || !takingEvents) return;
    InputLogEvent e;
    e.kind = kind;
    fill(e);
    eventSink(e);
}
// For events that need at most an index. A call with a plain int picks this overload, since a
// non-template wins over the template on an equal match.
void Tell(InputLogEvent::Kind kind, int index = 0) {
    Tell(kind, [&](InputLogEvent& e) { e.index = index; });
}

// Asserts where asserts are compiled in, and otherwise returns false so that callers read "not
// pressed". Callers must test this before indexing, because std::bitset's operator[] does no range
// check. The other Valid functions work the same way.
bool ValidKey(KeyCode key) {
    const int index = static_cast<int>(key);
    assert(index >= 0 && index < keyCodeCount && "not a key code");
    return index >= 0 && index < keyCodeCount;
}
bool ValidPad(int pad) {
    assert(pad >= 0 && pad < maxGamepads && "pad number out of range");
    return pad >= 0 && pad < maxGamepads;
}
bool ValidButton(int button) {
    assert(button >= 0 && button < gamepadButtonCount && "gamepad button out of range");
    return button >= 0 && button < gamepadButtonCount;
}
bool ValidMouseButton(int button) {
    assert(button >= 0 && button < mouseButtonCount && "mouse button out of range");
    return button >= 0 && button < mouseButtonCount;
}

// Returns null for an unknown name, and the getters turn that into 0 or false. The pointer goes
// into `axes`, so it must not be kept across LoadAxes or Reset.
const AxisRuntime* FindAxis(std::string_view name) {
    State& s = S();
    const auto it = s.axisIndex.find(name);
    if (it != s.axisIndex.end()) return &s.axes[it->second];
    // insert reports true only for a name not yet in the set, which limits the warning to the
    // first lookup although the game may ask in each frame.
    if (s.warnedNames.insert(std::string(name)).second)
        Log::Warning("Input: no axis named '" + std::string(name) + "' (is content/input.json loaded?)");
    return nullptr;
}

/// An analogue reading as the axis sees it: inverted if asked, a pedal's -1..1 turned to 0..1, then the dead
/// zone (readings inside it are 0, the rest is rescaled to 0..1 from its edge).
float Shape(float v, const InputAxis& c, bool pedal) {
    // Inversion must come before the pedal mapping. An inverted pedal resting at 1 becomes -1 and
    // then 0; mapped first, it would rest at 1 and turn into -1.
    if (c.invert) v = -v;
    if (pedal) v = (v + 1.0f) * 0.5f;
    const float magnitude = std::fabs(v);
    // The test for 0 keeps a negative zero from passing through when the dead zone is 0.
    if (magnitude < c.deadZone || magnitude == 0) return 0;
    // With a dead zone of 0.2, a reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives
    // -0.5. Output therefore starts at 0 at the edge of the zone instead of jumping to 0.2.
    return std::copysign(std::fmin((magnitude - c.deadZone) / (1.0f - c.deadZone), 1.0f), v);
}

// Lands exactly on the target once it is within one step, so it cannot overshoot: from 0.9 towards
// 1 with step 0.3 the result is 1. `step` must not be negative, or the value would move away.
float MoveTowards(float current, float target, float step) {
    if (std::fabs(target - current) <= step) return target;
    return current + std::copysign(step, target - current);
}

// Recomputes one axis from the state left by the frame's events. It must run once per frame, after
// them, because it advances the smoothing by `seconds` and compares `held` with the previous run.
void UpdateAxis(AxisRuntime& a, float seconds) {
    State& s = S();
    const InputAxis& c = a.config;

    bool positiveHeld = false, negativeHeld = false, positiveDown = false, negativeDown = false;
    for (KeyCode k : c.positiveKeys) {
        positiveHeld |= s.keys.held[static_cast<size_t>(k)];
        positiveDown |= s.keys.down[static_cast<size_t>(k)];
    }
    for (KeyCode k : c.negativeKeys) {
        negativeHeld |= s.keys.held[static_cast<size_t>(k)];
        negativeDown |= s.keys.down[static_cast<size_t>(k)];
    }
    float analogue = 0;
    bool analoguePressed = false;
    // The reading farthest from 0 wins, and on a tie the earlier one stays. The press is judged
    // per source and only on the positive side: readings of -0.9 and 0.6 give an analogue value of
    // -0.9, yet the button counts as pressed.
    const auto consider = [&](float v) {
        if (std::fabs(v) > std::fabs(analogue)) analogue = v;
        analoguePressed |= v > pressPoint;
    };
    for (const Pad& pad : s.pads) {
        // Any connected pad can drive the axis. A pad unplugged in this frame is skipped, so its
        // buttons stop holding the axis at once.
        if (!pad.connected) continue;
        for (GamepadButton b : c.positiveButtons) {
            positiveHeld |= pad.buttons.held[static_cast<size_t>(b)];
            positiveDown |= pad.buttons.down[static_cast<size_t>(b)];
        }
        for (GamepadButton b : c.negativeButtons) {
            negativeHeld |= pad.buttons.held[static_cast<size_t>(b)];
            negativeDown |= pad.buttons.down[static_cast<size_t>(b)];
        }
        if (c.gamepadAxis) consider(Shape(pad.axes[static_cast<size_t>(*c.gamepadAxis)], c, false));
    }
    if (c.joystickAxis) {
        for (int j = 0; j < maxJoysticks; ++j) {
            // A negative joystick number in the configuration means any joystick.
            const bool chosen = c.joystickAxis->joystick < 0 || c.joystickAxis->joystick == j;
            if (!chosen || !s.joysticks[j].connected) continue;
            consider(Shape(s.joysticks[j].axes[c.joystickAxis->axis], c, c.joystickAxis->pedal));
        }
    }
    // Injected values skip Shape: they are already clamped, and no dead zone, inversion or pedal
    // mapping applies to them.
    if (const auto it = s.injectedAxes.find(c.name); it != s.injectedAxes.end()) consider(it->second);

    // Keys and buttons: towards the pressed side at `sensitivity`, back at `gravity`, a reversal snaps to 0.
    const float target = float(positiveHeld) - float(negativeHeld);
    // Opposite sides held together cancel to a target of 0, so the value falls back at `gravity`
    // as if nothing were pressed.
    if (target != 0) {
        // With sensitivity 3 and a frame of 0.1 s, going from -0.6 towards 1 gives 0.3 with snap
        // (0, then one step) and -0.3 without it.
        if (c.snap && a.digital != 0 && (a.digital > 0) != (target > 0)) a.digital = 0;
        a.digital = MoveTowards(a.digital, target, c.sensitivity * seconds);
    } else {
        a.digital = MoveTowards(a.digital, 0, c.gravity * seconds);
    }
    // Counting `down` as well lets a key pressed and released inside one frame read as 1 for that
    // frame, although `held` is already clear.
    const float rawDigital = float(positiveHeld || positiveDown) - float(negativeHeld || negativeDown);
    const auto farther = [](float d, float v) { return std::fabs(v) > std::fabs(d) ? v : d; };
    // Keys and analogue sources are not added: the one farther from 0 is used, and the digital
    // side wins a tie.
    a.value = farther(a.digital, analogue);
    a.raw = farther(rawDigital, analogue);

    const bool wasHeld = a.held;
    a.held = positiveHeld || analoguePressed;
    // Depends on the axis' previous state, not on single keys, so pressing a second positive key
    // while the first is held gives no new press.
    a.down = !wasHeld && (a.held || positiveDown);
    // The second half covers a tap that began and ended within this frame: `held` was false before
    // and is false now, yet both `down` and `up` become true.
    a.up = (wasHeld && !a.held) || (!wasHeld && !a.held && positiveDown);
}

/// The source id of the mouse acting as a finger (its own id space, apart from device fingers).
constexpr long long mouseFinger = 0;

} // namespace

// ---- keyboard and text ----

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && S().keys.held[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && S().keys.down[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && S().keys.up[static_cast<size_t>(key)];
}
// The reference is to the live string: BeginFrame empties it and InjectText appends to it, so copy
// the text to keep it.
const std::string& Input::inputString() {
    return S().text;
}

void Input::StartTextInput() {
    S().textActive = true;
    // SDL is called only when its video part is running. The flag is set either way, so
    // textInputActive also works without a window.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    S().textActive = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::textInputActive() {
    return S().textActive;
}

// ---- axes ----

Status Input::LoadAxes(const std::string& path) {
    Result<std::string> text = Files::ReadAll(path);
    // Both error returns come before any change to the state, which is what keeps the old axes in
    // use when reading or parsing fails.
    if (!text) return Error{text.error()};
    Result<std::vector<InputAxis>> parsed = InputAxis::Parse(*text, path);
    if (!parsed) return Error{parsed.error()};
    State& s = S();
    s.axes.clear();
    s.axisIndex.clear();
    for (InputAxis& axis : *parsed) {
        // The name must be read before the axis is moved from on the next line, and the size
        // before the push is the new element's index.
        s.axisIndex[axis.name] = static_cast<int>(s.axes.size());
        // The runtime part starts at zero, so an axis whose key is already held at loading reports
        // a fresh press at the next EndFrame.
        s.axes.push_back(AxisRuntime{std::move(axis)});
    }
    s.warnedNames.clear();
    return {};
}

Status Input::LoadDefaultAxes() {
    return LoadAxes(Paths::contentPath() + "/input.json");
}

// Reads what the last EndFrame computed; input injected since then does not show yet.
float Input::GetAxis(std::string_view name) {
    const AxisRuntime* a = FindAxis(name);
    return a ? a->value : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    const AxisRuntime* a = FindAxis(name);
    return a ? a->raw : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    const AxisRuntime* a = FindAxis(name);
    return a && a->held;
}

bool Input::GetButtonDown(std::string_view name) {
    const AxisRuntime* a = FindAxis(name);
    return a && a->down;
}

bool Input::GetButtonUp(std::string_view name) {
    const AxisRuntime* a = FindAxis(name);
    return a && a->up;
}

// ---- mouse ----

Vector2 Input::mousePosition() {
    return S().mousePosition;
}
Vector2 Input::mouseDelta() {
    return S().mouseDelta;
}
Vector2 Input::mouseScrollDelta() {
    return S().mouseScroll;
}
bool Input::GetMouseButton(int button) {
    return ValidMouseButton(button) && S().mouseButtons.held[button];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidMouseButton(button) && S().mouseButtons.down[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidMouseButton(button) && S().mouseButtons.up[button];
}

// ---- touches and tilt ----

int Input::touchCount() {
    return static_cast<int>(S().touches.touches().size());
}

const Touch& Input::GetTouch(int index) {
    const auto& touches = S().touches.touches();
    assert(index >= 0 && index < static_cast<int>(touches.size()) && "touch index out of range");
    return touches[index];
}

bool Input::touchSupported() {
    return S().touchDevice;
}
Vector3 Input::acceleration() {
    return S().acceleration;
}

// ---- pads and joysticks ----

int Input::gamepadCount() {
    int count = 0;
    for (const Pad& pad : S().pads)
        count += pad.connected;
    return count;
}

bool Input::GetGamepadButton(int pad, int button) {
    return ValidPad(pad) && ValidButton(button) && S().pads[pad].buttons.held[button];
}
bool Input::GetGamepadButtonDown(int pad, int button) {
    return ValidPad(pad) && ValidButton(button) && S().pads[pad].buttons.down[button];
}
bool Input::GetGamepadButtonUp(int pad, int button) {
    return ValidPad(pad) && ValidButton(button) && S().pads[pad].buttons.up[button];
}

float Input::GetGamepadAxis(int pad, int axis) {
    assert(axis >= 0 && axis < gamepadAxisCount && "gamepad axis out of range");
    if (!ValidPad(pad) || axis < 0 || axis >= gamepadAxisCount) return 0;
    return S().pads[pad].axes[axis];
}

int Input::joystickCount() {
    int count = 0;
    for (const Joystick& j : S().joysticks)
        count += j.connected;
    return count;
}

float Input::GetJoystickAxis(int joystick, int axis) {
    if (joystick < 0 || joystick >= maxJoysticks || axis < 0 || axis >= maxJoystickAxes) return 0;
    return S().joysticks[joystick].axes[axis];
}

// ---- frame ----

void Input::BeginFrame() {
    State& s = S();
    s.keys.ClearEdges();
    s.mouseButtons.ClearEdges();
    for (Pad& pad : s.pads)
        pad.buttons.ClearEdges();
    s.text.clear();
    s.mouseDelta = s.mouseScroll = Vector2::zero;
    s.touches.BeginFrame();
    takingEvents = true;
}

void Input::EndFrame(float unscaledDeltaTime) {
    takingEvents = false;
    assert(unscaledDeltaTime >= 0 && "frame time must not be negative");
    // Where asserts are compiled out, a negative time counts as 0, so the smoothing never runs
    // backwards.
    const float seconds = std::fmax(unscaledDeltaTime, 0.0f);
    State& s = S();
    s.touches.EndFrame(seconds);
    for (AxisRuntime& a : s.axes)
        UpdateAxis(a, seconds);
}

void Input::Reset() {
    S() = State();
}

// ---- injection ----

void Input::InjectKey(KeyCode key, bool down) {
    assert(key != KeyCode::None && "KeyCode::None is no key");
    // None is refused separately from the range check, so it can never become held.
    if (key == KeyCode::None || !ValidKey(key)) return;
    Tell(InputLogEvent::Kind::Key, [&](InputLogEvent& e) { e.index = int(key), e.down = down; });
    S().keys.Set(static_cast<size_t>(key), down);
}

void Input::InjectMouseButton(int button, bool down) {
    if (!ValidMouseButton(button)) return;
    Tell(InputLogEvent::Kind::MouseButton, [&](InputLogEvent& e) { e.index = button, e.down = down; });
    State& s = S();
    // The old state has to be read before Set changes it; it tells a real change from a repeated
    // press, which must not start the finger again.
    const bool was = s.mouseButtons.held[button];
    s.mouseButtons.Set(button, down);
    // Without a touch screen the left button is finger 0, so touch-driven screens work with a mouse.
    if (button != 0 || was == down) return;
    if (down && !s.touchDevice) s.touches.Down(mouseFinger, true, s.mousePosition);
    // The release does not ask for `touchDevice`, so a finger started before a touch device was
    // reported is still ended.
    if (!down) s.touches.Up(mouseFinger, true, s.mousePosition, false);
}

void Input::InjectMouseMove(Vector2 position) {
    Tell(InputLogEvent::Kind::MouseMove, [&](InputLogEvent& e) { e.value = {position.x, position.y, 0}; });
    State& s = S();
    // Deltas add up over the moves of a frame: from x = 10 to 15 and then to 12 gives 5 - 3 = 2.
    if (s.mousePositionKnown) s.mouseDelta += position - s.mousePosition;
    s.mousePosition = position;
    s.mousePositionKnown = true;
    s.touches.Move(mouseFinger, true, position);
}

void Input::InjectMouseScroll(Vector2 delta) {
    Tell(InputLogEvent::Kind::MouseScroll, [&](InputLogEvent& e) { e.value = {delta.x, delta.y, 0}; });
    S().mouseScroll += delta;
}

void Input::InjectTouch(long long fingerId, Vector2 position, TouchPhase phase) {
    Tell(InputLogEvent::Kind::Touch, [&](InputLogEvent& e) {
        e.finger = fingerId;
        e.value = {position.x, position.y, 0};
        e.phase = phase;
    });
    State& s = S();
    // The first real touch ends mouse emulation. Its finger is cancelled, not ended, so the switch
    // does not look like a finished tap.
    if (!s.touchDevice) {
        s.touchDevice = true;
        s.touches.Up(mouseFinger, true, s.mousePosition, true); // the emulated finger, if down, is taken away
    }
    switch (phase) {
    case TouchPhase::Began:
        s.touches.Down(fingerId, false, position);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        s.touches.Move(fingerId, false, position);
        break;
    case TouchPhase::Ended:
        s.touches.Up(fingerId, false, position, false);
        break;
    case TouchPhase::Canceled:
        s.touches.Up(fingerId, false, position, true);
        break;
    }
}

void Input::InjectText(std::string_view utf8) {
    if (utf8.empty()) return;
    Tell(InputLogEvent::Kind::Text, [&](InputLogEvent& e) { e.text = utf8; });
    S().text += utf8;
}

void Input::InjectGamepadButton(int pad, int button, bool down) {
    if (!ValidPad(pad) || !ValidButton(button)) return;
    Tell(InputLogEvent::Kind::GamepadButton,
         [&](InputLogEvent& e) { e.index = pad, e.sub = button, e.down = down; });
    Pad& p = S().pads[pad];
    p.connected = true;
    p.buttons.Set(button, down);
}

void Input::InjectGamepadAxis(int pad, int axis, float value) {
    assert(axis >= 0 && axis < gamepadAxisCount && "gamepad axis out of range");
    if (!ValidPad(pad) || axis < 0 || axis >= gamepadAxisCount) return;
    Tell(InputLogEvent::Kind::GamepadAxis,
         [&](InputLogEvent& e) { e.index = pad, e.sub = axis, e.value.x = value; });
    Pad& p = S().pads[pad];
    p.connected = true;
    // Relies on the triggers being the last entries of GamepadAxis. Sticks are clamped to -1..1
    // and triggers to 0..1.
    const bool trigger = axis >= static_cast<int>(GamepadAxis::LeftTrigger);
    p.axes[axis] = std::fmin(std::fmax(value, trigger ? 0.0f : -1.0f), 1.0f);
}

void Input::InjectJoystickAxis(int joystick, int axis, float value) {
    assert(joystick >= 0 && joystick < maxJoysticks && "joystick number out of range");
    // An axis number that is too high is dropped without an assert, unlike a wrong joystick
    // number, because a device may have more axes than are read.
    if (joystick < 0 || joystick >= maxJoysticks || axis < 0 || axis >= maxJoystickAxes) return;
    Tell(InputLogEvent::Kind::JoystickAxis,
         [&](InputLogEvent& e) { e.index = joystick, e.sub = axis, e.value.x = value; });
    Joystick& j = S().joysticks[joystick];
    j.connected = true;
    j.axes[axis] = std::fmin(std::fmax(value, -1.0f), 1.0f);
}

void Input::InjectAxisValue(std::string_view name, float value) {
    // Names longer than a log can hold match no axis of the configuration anyway.
    if (name.size() <= 255)
        Tell(InputLogEvent::Kind::AxisValue, [&](InputLogEvent& e) { e.text = name, e.value.x = value; });
    State& s = S();
    const float clamped = std::fmin(std::fmax(value, -1.0f), 1.0f);
    if (clamped == 0) {
        // Removing the entry, not storing 0, keeps the map to sources in use. The erase goes
        // through the iterator because the key at hand is a string_view.
        if (const auto it = s.injectedAxes.find(name); it != s.injectedAxes.end()) s.injectedAxes.erase(it);
    } else {
        s.injectedAxes[std::string(name)] = clamped;
    }
}

void Input::InjectAcceleration(Vector3 gravityInG) {
    Tell(InputLogEvent::Kind::Acceleration, [&](InputLogEvent& e) { e.value = gravityInG; });
    S().acceleration = gravityInG;
}

// ---- device hooks for InputEvents ----

namespace inputinternal {

// Returns the lowest free slot, or -1 when all are taken. Check for -1 before calling
// ConnectGamepad, which asserts on it.
int FreeGamepadSlot() {
    for (int i = 0; i < maxGamepads; ++i)
        if (!S().pads[i].connected) return i;
    return -1;
}

void ConnectGamepad(int slot) {
    if (!ValidPad(slot)) return;
    Tell(InputLogEvent::Kind::GamepadConnect, slot);
    // Starts from a blank pad, so no button, edge or stick reading of an earlier device in this
    // slot carries over.
    S().pads[slot] = Pad{};
    S().pads[slot].connected = true;
}

void DisconnectGamepad(int slot) {
    if (!ValidPad(slot)) return;
    Tell(InputLogEvent::Kind::GamepadDisconnect, slot);
    Pad& p = S().pads[slot];
    // The pad is not simply replaced by a blank one, because that would lose the `up` edges the
    // game should see for buttons held at the unplug.
    p.buttons.ReleaseAll();
    p.axes = {};
    p.connected = false;
}

int FreeJoystickSlot() {
    for (int i = 0; i < maxJoysticks; ++i)
        if (!S().joysticks[i].connected) return i;
    return -1;
}

void ConnectJoystick(int slot) {
    if (slot < 0 || slot >= maxJoysticks) return;
    Tell(InputLogEvent::Kind::JoystickConnect, slot);
    S().joysticks[slot] = Joystick{};
    S().joysticks[slot].connected = true;
}

void DisconnectJoystick(int slot) {
    if (slot < 0 || slot >= maxJoysticks) return;
    Tell(InputLogEvent::Kind::JoystickDisconnect, slot);
    // A full reset is enough here: a joystick has only axes, so there are no releases to report.
    S().joysticks[slot] = Joystick{};
}

void SetTouchDevicePresent(bool present) {
    Tell(InputLogEvent::Kind::TouchDevice, [&](InputLogEvent& e) { e.down = present; });
    S().touchDevice = present;
}

// Lets go of keys, mouse buttons, pad buttons and touches, reporting releases for the buttons.
// Stick, trigger and joystick readings stay, as do injected axis values. Call it between
// BeginFrame and EndFrame, since the next BeginFrame wipes the `up` edges.
void ReleaseEverything() {
    Tell(InputLogEvent::Kind::FocusLost);
    State& s = S();
    s.keys.ReleaseAll();
    // Must be read before ReleaseAll clears it; it decides whether the emulated finger has to be
    // cancelled.
    const bool mouseWasDown = s.mouseButtons.held[0];
    s.mouseButtons.ReleaseAll();
    for (Pad& pad : s.pads)
        pad.buttons.ReleaseAll();
    if (mouseWasDown) s.touches.Up(mouseFinger, true, s.mousePosition, true);
    s.touches.CancelAll();
}

void SetEventSink(EventSink sink) {
    eventSink = sink;
}

// Sends the present devices as events straight to `sink`, whether or not a frame is open. The sink
// is called without a null check, so it must be valid.
void DescribeDevices(EventSink sink) {
    const State& s = S();
    const auto tell = [&](InputLogEvent::Kind kind, int index, int sub = 0, float value = 0,
                          bool down = false) {
        InputLogEvent e;
        e.kind = kind;
        e.index = index;
        e.sub = sub;
        e.value.x = value;
        e.down = down;
        sink(e);
    };
    using Kind = InputLogEvent::Kind;
    for (int p = 0; p < maxGamepads; ++p) {
        const Pad& pad = s.pads[p];
        if (!pad.connected) continue;
        // The connect event has to come before the pad's readings, because ConnectGamepad blanks
        // the slot. For the same reason only nonzero axes and held buttons need sending.
        tell(Kind::GamepadConnect, p);
        for (int a = 0; a < gamepadAxisCount; ++a)
            if (pad.axes[a] != 0) tell(Kind::GamepadAxis, p, a, pad.axes[a]);
        for (int b = 0; b < gamepadButtonCount; ++b)
            if (pad.buttons.held[b]) tell(Kind::GamepadButton, p, b, 0, true);
    }
    for (int j = 0; j < maxJoysticks; ++j) {
        const Joystick& joystick = s.joysticks[j];
        if (!joystick.connected) continue;
        tell(Kind::JoystickConnect, j);
        for (int a = 0; a < maxJoystickAxes; ++a)
            if (joystick.axes[a] != 0) tell(Kind::JoystickAxis, j, a, joystick.axes[a]);
    }
    if (s.touchDevice) tell(Kind::TouchDevice, 0, 0, 0, true);
    if (s.acceleration.x != 0 || s.acceleration.y != 0 || s.acceleration.z != 0) {
        InputLogEvent e;
        e.kind = Kind::Acceleration;
        e.value = s.acceleration;
        sink(e);
    }
}

} // namespace inputinternal

} // namespace platform
