// InputEvents: real SDL events (pushed through SDL's queue) and virtual SDL devices reach Input correctly.
#include "platform/input/InputEvents.h"

#include "InputFixture.h"

#include <SDL.h>
#include <cstring>

namespace platform::test {
namespace {

// SDL's event system is started once for the suite, while devices are opened and closed around
// each test. Events go through SDL's real queue, so the tests cover the translation in
// InputEvents::HandleEvent as well as the state it leaves in Input.
class InputSdlEvents : public InputFixture {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        // Input is cleared first, so that devices announced while opening are not wiped again.
        InputFixture::SetUp();
        const Status opened = InputEvents::OpenDevices();
        ASSERT_TRUE(opened.ok()) << opened.error();
        Frame(); // devices present at start-up announce themselves
    }
    void TearDown() override {
        // Devices are closed before the base class resets Input, the reverse of the order in
        // SetUp.
        InputEvents::CloseDevices();
        InputFixture::TearDown();
    }

    /// One frame of everything in SDL's queue, as the main loop runs it.
    static void Frame(const std::function<void()>& push = {}) {
        // This Frame hides the fixture's version. Pushed events are queued and then drained inside
        // the same begin and end, so they count for this frame.
        Input::BeginFrame();
        if (push) push();
        SDL_Event event;
        // Polling also makes SDL look at its joysticks, so plug events and changes to virtual
        // sticks arrive here without being pushed.
        while (SDL_PollEvent(&event))
            InputEvents::HandleEvent(event);
        Input::EndFrame(frameTime);
    }

    // SDL copies the event into its queue, so a local one is enough. It returns 1 for a queued
    // event and 0 for one a filter dropped, so both a drop and an error fail here.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        Push(e);
    }
    // x and y are window pixels counted from the top left. The default `which` is an ordinary
    // mouse; SDL_TOUCH_MOUSEID marks a press SDL derived from a finger.
    static void MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // x and y are fractions of the window from 0 to 1, as SDL reports touches.
    static void Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    /// A virtual device; SDL announces it as a plug event.
    static int Attach(SDL_JoystickType type, int axes, int buttons) {
        SDL_VirtualJoystickDesc desc{};
        // SDL checks this version before it accepts the description; the fields left at zero mean
        // no callbacks.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = Uint16(type);
        desc.naxes = Uint16(axes);
        desc.nbuttons = Uint16(buttons);
        desc.name = "test device";
        // Gives a device index, which can shift when devices come and go. Callers turn it into an
        // instance id, which stays with the device.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // An ASSERT would not compile here, because it returns without a value from a function
        // that must give one.
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    /// The open handle of a device, to move its virtual sticks and buttons.
    static SDL_Joystick* Handle(SDL_JoystickID instance) { return SDL_JoystickFromInstanceID(instance); }
};

TEST_F(InputSdlEvents, KeysTextMouseAndWheelAreTranslated) {
    Frame([] {
        Key(SDL_SCANCODE_W, true);
        Key(SDL_SCANCODE_KP_ENTER, true);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // One character each of 1, 2, 3 and 4 bytes in UTF-8, ten bytes in all, so a cut or a
        // re-encoding at any of these lengths would show.
        std::strcpy(text.text.text, "z\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"); // "zä€😀"
        Push(text);
        MouseButton(SDL_BUTTON_RIGHT, true, 100, 20);
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        // The whole-step field y stays 0, so the expected -1.5 can come from preciseY alone.
        wheel.wheel.preciseY = 1.5f;
        wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
        Push(wheel);
    });
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::KeypadEnter));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return)) << "the keypad's Enter is its own key";
    EXPECT_EQ(Input::inputString(), "z\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80") << "UTF-8 bytes intact";
    EXPECT_TRUE(Input::GetMouseButtonDown(1)) << "SDL's right button (3) is our button 1";
    // SDL's y of 20 from the top becomes 720 - 20 = 700.
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 700)) << "y counts up from the bottom of 720 pixels";
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1.5f)) << "a flipped wheel is turned back";

    Frame([] {
        // W is still held from the frame before; the repeat must not make it look newly pressed.
        Key(SDL_SCANCODE_W, true, /*repeat=*/true);
        Key(SDL_SCANCODE_KP_ENTER, false);
    });
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "key repeat is no new press";
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::KeypadEnter));
    // Typed text lasts for one frame.
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputSdlEvents, FingersBecomePixelTouchesAndMadeUpFingersAreIgnored) {
    // Width and height differ, so mixing them up would change the results below.
    Screen::width = 1000;
    Screen::height = 500;
    Frame([] {
        Finger(SDL_FINGERDOWN, 3, 11, 0.25f, 0.2f);
        Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.9f, 0.9f);        // SDL's own copy of a mouse press
        MouseButton(SDL_BUTTON_LEFT, true, 250, 100, SDL_TOUCH_MOUSEID); // SDL's mouse copy of the finger
    });
    // Two fingers and a mouse press went in; a single touch shows that both of SDL's copies were
    // dropped.
    ASSERT_EQ(Input::touchCount(), 1);
    // x = 0.25 x 1000 = 250; y = (1 - 0.2) x 500 = 400.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(250, 400))
        << "normalised, top-left origin -> pixels, y up";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::touchSupported());
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the mouse copy of a finger neither presses nor hovers";
    EXPECT_NE(Input::mousePosition(), Vector2(250, 400));
    // 0.05 of the width of 1000 is a move of 50 pixels.
    Frame([] { Finger(SDL_FINGERMOTION, 3, 11, 0.3f, 0.2f); });
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(50, 0));
    Frame([] { Finger(SDL_FINGERUP, 3, 11, 0.3f, 0.2f); });
    // A lifted finger is still listed in the frame it ends, so a game can see the Ended phase.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputSdlEvents, FocusLossReleasesWhatIsHeldAndCancelsTouches) {
    Frame([] {
        Key(SDL_SCANCODE_W, true);
        MouseButton(SDL_BUTTON_LEFT, true, 10, 10);
    });
    ASSERT_EQ(Input::touchCount(), 1) << "the mouse is finger 0";
    // Neither a key-up nor a button-up is sent: the releases checked below come from the focus
    // event alone.
    Frame([] {
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        Push(focus);
    });
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W)) << "no key stays stuck while another window has the keyboard";
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The canceled touch was listed for one frame and is gone in the next.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSdlEvents, GamepadsPlugInTakeTheLowestFreeNumberAndReleaseOnUnplug) {
    const int firstIndex =
        Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
    // Taken right away, while the index surely refers to this device.
    const SDL_JoystickID first = SDL_JoystickGetDeviceInstanceID(firstIndex);
    // Handling the plug event opens the pad. SDL finds a handle by instance id just for open
    // devices, so Handle would give null before this frame.
    Frame();
    ASSERT_EQ(Input::gamepadCount(), 1);
    ASSERT_NE(Handle(first), nullptr) << "the pad was opened when it was plugged in";
    // These setters change the virtual device; Input sees the change when the next Frame polls.
    SDL_JoystickSetVirtualButton(Handle(first), SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(Handle(first), SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_PRESSED);
    // SDL counts a stick pushed away as negative, so -32768 has to come out as +1.
    SDL_JoystickSetVirtualAxis(Handle(first), SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(Handle(first), SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    // SDL numbers B 1 as well, but its left shoulder is 9 and its left stick 7. Input's button 7
    // is the left shoulder, so passing SDL's numbers on unchanged would fail the next check.
    EXPECT_TRUE(Input::GetGamepadButtonDown(0, 1)) << "east (B) is button 1";
    EXPECT_TRUE(Input::GetGamepadButton(0, int(GamepadButton::LeftShoulder))) << "LB is button 7";
    EXPECT_FALSE(Input::GetGamepadButton(0, int(GamepadButton::LeftStick)));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, int(GamepadAxis::LeftY)), 1.0f) << "stick pushed away reads +1";
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, int(GamepadAxis::RightTrigger)), 1.0f);

    const int secondIndex =
        Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
    const SDL_JoystickID second = SDL_JoystickGetDeviceInstanceID(secondIndex);
    Frame();
    ASSERT_EQ(Input::gamepadCount(), 2);
    // A is pressed on the second pad so that its held state can be followed through the unplugging
    // of the first.
    SDL_JoystickSetVirtualButton(Handle(second), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(1, 0)) << "the second pad is pad 1";

    // Detaching takes a device index. The second pad was attached after the first and has not
    // moved it.
    SDL_JoystickDetachVirtual(firstIndex);
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 1);
    // Number 0 can still be asked after its pad is gone: it reports the release in this frame and
    // its axes read 0.
    EXPECT_TRUE(Input::GetGamepadButtonUp(0, 1)) << "a button held while unplugged goes up";
    EXPECT_EQ(Input::GetGamepadAxis(0, int(GamepadAxis::LeftY)), 0.0f);
    EXPECT_TRUE(Input::GetGamepadButton(1, 0)) << "the other pad keeps its number and state";

    // Pad 1 is still plugged in, so the count alone would not show which number is given; the
    // check on pad 0's button goes with it.
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 2) << "a new pad takes the free number 0";
    EXPECT_FALSE(Input::GetGamepadButton(0, 1)) << "and starts with nothing held";
    (void)second;
}

TEST_F(InputSdlEvents, WheelIsAJoystickThatDrivesThePedalAxes) {
    // This fixture loads no mapping by itself, and the named axes below come from the shipped one.
    ASSERT_TRUE(Input::LoadDefaultAxes().ok());
    const int index = Attach(SDL_JOYSTICK_TYPE_WHEEL, 3, 4);
    const SDL_JoystickID wheel = SDL_JoystickGetDeviceInstanceID(index);
    Frame();
    EXPECT_EQ(Input::joystickCount(), 1);
    EXPECT_EQ(Input::gamepadCount(), 0) << "a wheel is not a game controller";
    ASSERT_NE(Handle(wheel), nullptr);
    // Axis 0 is the steering and axis 2 the brake; both ends are set before the frame so that they
    // arrive together.
    SDL_JoystickSetVirtualAxis(Handle(wheel), 0, -32768);
    SDL_JoystickSetVirtualAxis(Handle(wheel), 2, -32768);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f) << "the wheel turned full left";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("BrakePedal"), -1.0f) << "the brake pedal at rest";
    // -16384 is half of the negative range. The tolerance allows for a divisor of 32767 or 32768,
    // which differ in the fifth decimal.
    SDL_JoystickSetVirtualAxis(Handle(wheel), 2, -16384);
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("BrakePedal"), -0.5f, 1e-4f) << "pressed a quarter";
    SDL_JoystickDetachVirtual(index);
    Frame();
    EXPECT_EQ(Input::joystickCount(), 0);
    // Without a wheel the axis goes to 0 and does not keep its last -0.5.
    EXPECT_EQ(Input::GetAxisRaw("BrakePedal"), 0.0f) << "no wheel: the pedal reads released";
}

} // namespace
} // namespace platform::test
