// The race's driving control: the device schemes from injected keys, pad axes and buttons and wheel
// axes; the player's bindings; the scheme per preference and its steering filter in a real car; the
// pause and restart inputs; the values landing in the car.
#include "game/input/Control.h"

#include "game/input/Gamepad.h"
#include "game/input/KeyBindings.h"
#include "game/input/Keyboard.h"
#include "game/input/SteeringWheel.h"
#include "game/input/TouchControl.h"
#include "platform/os/Settings.h"
#include "tests/game/car/CarScene.h"
#include "tests/game/input/InputFrame.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::KeyCode;
using C = Preference::Control;

/// One frame of a device: what it gives.
struct DeviceCase {
    const char* what;
    // Run before the scheme's update. May be left empty, as in the "nothing" case, which then
    // checks the scheme at rest.
    std::function<void()> events;
    // Both may be true at once: a scheme reports the two pedals separately and leaves the choice
    // between them to the car.
    bool gas, brake;
    int steer; ///< the sign of the steering
};

// Only presses. Nothing here lets the key go again, so a case relies on the reset at the start of
// the next one.
void Key(KeyCode key) {
    Input::InjectKey(key, true);
}
void Pad(GamepadAxis axis, float value) {
    Input::InjectGamepadAxis(0, int(axis), value);
}
void Button(GamepadButton button) {
    Input::InjectGamepadButton(0, int(button), true);
}
// Gives -1, 0 or 1 from two comparisons: -0.9 becomes 0 - 1 = -1. There is no tolerance, so a case
// that expects 0 needs a steering value of exactly 0, also inside a dead zone.
int Sign(float v) {
    return (v > 0) - (v < 0);
}

class DeviceSchemeTest : public inputtest::InputFrameTest {
protected:
    // Runs the cases in order on one scheme object, which is not rebuilt in between. A scheme that
    // kept gas, brake or steering from an earlier case would therefore fail a later one.
    void Expect(IControl& scheme, std::initializer_list<DeviceCase> cases) {
        for (const DeviceCase& c : cases) {
            // Drops the keys, axes and buttons the previous case left held; without this W would
            // still be down in the "space" case. The default axes are loaded again after it, so
            // each case starts from the same mapping.
            Input::Reset();
            ASSERT_TRUE(Input::LoadDefaultAxes().ok());
            // The events must come before Update, since the getters below are read after that
            // single update.
            Events(c.events);
            scheme.Update();
            EXPECT_EQ(scheme.Gas(), c.gas) << c.what;
            EXPECT_EQ(scheme.Brake(), c.brake) << c.what;
            // Only the direction is compared, so a key and a stick at -0.9 both pass as -1
            // whatever amount the scheme makes of them.
            EXPECT_EQ(Sign(scheme.WheelRotation()), c.steer) << c.what;
        }
    }
};

// The keyboard scheme also listens to the pad's triggers and left stick. A trigger at 0.6 counts
// as pressed and one at 0.03 does not, so the threshold lies somewhere between.
TEST_F(DeviceSchemeTest, KeyboardKeysAndTheTriggers_WWithSGivesBoth) {
    Keyboard keyboard;
    EXPECT_TRUE(keyboard.Assistance());
    Expect(keyboard, {
                         {"nothing", {}, false, false, 0},
                         {"W", [] { Key(KeyCode::W); }, true, false, 0},
                         {"W and S (the car lets the brake win)", [] { Key(KeyCode::W), Key(KeyCode::S); },
                          true, true, 0},
                         {"space", [] { Key(KeyCode::Space); }, false, true, 0},
                         {"bound gas: up arrow", [] { Key(KeyCode::UpArrow); }, true, false, 0},
                         {"bound brake: down arrow", [] { Key(KeyCode::DownArrow); }, false, true, 0},
                         {"A", [] { Key(KeyCode::A); }, false, false, -1},
                         {"right arrow", [] { Key(KeyCode::RightArrow); }, false, false, 1},
                         {"right trigger", [] { Pad(GamepadAxis::RightTrigger, 0.6f); }, true, false, 0},
                         {"left trigger", [] { Pad(GamepadAxis::LeftTrigger, 0.6f); }, false, true, 0},
                         {"a trigger inside its dead zone", [] { Pad(GamepadAxis::RightTrigger, 0.03f); },
                          false, false, 0},
                         {"stick", [] { Pad(GamepadAxis::LeftX, -0.9f); }, false, false, -1},
                     });
}

// The reverse does not hold: the pad scheme ignores W, although the keyboard scheme accepts the
// pad.
TEST_F(DeviceSchemeTest, GamepadTriggersStickAndBoundButtons_NotTheKeys) {
    Gamepad pad;
    EXPECT_TRUE(pad.Assistance());
    Expect(pad,
           {
               {"right trigger", [] { Pad(GamepadAxis::RightTrigger, 1); }, true, false, 0},
               {"left trigger", [] { Pad(GamepadAxis::LeftTrigger, 1); }, false, true, 0},
               {"both triggers", [] { Pad(GamepadAxis::RightTrigger, 1), Pad(GamepadAxis::LeftTrigger, 1); },
                true, true, 0},
               {"stick right", [] { Pad(GamepadAxis::LeftX, 1); }, false, false, 1},
               {"stick in its dead zone", [] { Pad(GamepadAxis::LeftX, 0.1f); }, false, false, 0},
               {"d-pad left", [] { Button(GamepadButton::DpadLeft); }, false, false, -1},
               {"bound gas: South", [] { Button(GamepadButton::South); }, true, false, 0},
               {"bound brake: West", [] { Button(GamepadButton::West); }, false, true, 0},
               {"W is no pad", [] { Key(KeyCode::W); }, false, false, 0},
           });
}

// The brake is not simply "more is pressed": -1 and 0 both read as released, while -0.5 and 1 read
// as pressed. A single threshold on the axis could not satisfy all four cases.
TEST_F(DeviceSchemeTest, SteeringWheelPedals_BrakeRestingAtMinusOneOrZeroIsReleased_NoAssistance) {
    SteeringWheel wheel;
    EXPECT_FALSE(wheel.Assistance());
    // The wheel at rest: straight, the gas pedal up at -1 (its axis reads 0 then); then the case's axes.
    auto joy = [](int axis, float value) {
        // The resting values go in first so that the case's own value, injected last, replaces one
        // of them: joy(1, 0.4f) ends with the gas axis at 0.4 and the wheel straight. The brake
        // axis is left as the input reset made it unless a case sets it.
        Input::InjectJoystickAxis(0, 0, 0);
        Input::InjectJoystickAxis(0, 1, -1);
        Input::InjectJoystickAxis(0, axis, value);
    };
    Expect(
        wheel,
        {
            {"gas pedal resting at -1", [&] { joy(1, -1); }, false, false, 0},
            {"gas pedal pressed", [&] { joy(1, 0.4f); }, true, false, 0},
            {"brake pedal at -1", [&] { joy(2, -1); }, false, false, 0},
            {"brake pedal at -0.5", [&] { joy(2, -0.5f); }, false, true, 0},
            {"brake pedal at 0", [&] { joy(2, 0); }, false, false, 0},
            {"brake pedal at 1", [&] { joy(2, 1); }, false, true, 0},
            {"wheel left", [&] { joy(0, -0.6f); }, false, false, -1},
            {"wheel right with both pedals",
             [&] { joy(1, 1), Input::InjectJoystickAxis(0, 2, 0.5f), Input::InjectJoystickAxis(0, 0, 0.6f); },
             true, true, 1},
        });
}

TEST_F(DeviceSchemeTest, RebindingsDriveInsteadOfTheDefaults_KeyboardAndPad) {
    // The bindings are stored in the settings file: a file of this test's own.
    const std::filesystem::path config =
        std::filesystem::path(::testing::TempDir()) / "zarn-controls-bindings";
    // Set before the load below, so that the settings are read from the test's directory and the
    // bindings made afterwards do not touch the user's own file.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ASSERT_TRUE(platform::Settings::Load().ok());
    using A = KeyBindings::Action;
    using D = KeyBindings::Device;
    // Bind takes a plain int because the same parameter carries a key code for the keyboard and a
    // button number for the pad; the device argument tells which. Its result is false for these
    // accepted bindings.
    ASSERT_FALSE(KeyBindings::Bind(D::Keyboard, A::Gas, int(KeyCode::I)));
    ASSERT_FALSE(KeyBindings::Bind(D::Keyboard, A::Brake, int(KeyCode::K)));
    ASSERT_FALSE(KeyBindings::Bind(D::Keyboard, A::Left, int(KeyCode::J)));
    ASSERT_FALSE(KeyBindings::Bind(D::Keyboard, A::Right, int(KeyCode::L)));
    ASSERT_FALSE(KeyBindings::Bind(D::Gamepad, A::Gas, int(GamepadButton::RightShoulder)));
    ASSERT_FALSE(KeyBindings::Bind(D::Gamepad, A::Left, int(GamepadButton::LeftShoulder)));
    Keyboard keyboard;
    Expect(keyboard, {
                         {"I", [] { Key(KeyCode::I); }, true, false, 0},
                         {"K", [] { Key(KeyCode::K); }, false, true, 0},
                         {"J", [] { Key(KeyCode::J); }, false, false, -1},
                         {"L", [] { Key(KeyCode::L); }, false, false, 1},
                         {"up arrow, no longer gas", [] { Key(KeyCode::UpArrow); }, false, false, 0},
                         {"W stays gas", [] { Key(KeyCode::W); }, true, false, 0},
                     });
    Gamepad pad;
    // In the last case the button asks for -1 and the stick for 1. The expected 1 shows that the
    // stick replaces the button; adding them would give 0.
    Expect(pad,
           {
               {"right shoulder", [] { Button(GamepadButton::RightShoulder); }, true, false, 0},
               {"left shoulder steers left", [] { Button(GamepadButton::LeftShoulder); }, false, false, -1},
               {"the stick wins over a bound button",
                [] { Button(GamepadButton::LeftShoulder), Pad(GamepadAxis::LeftX, 1); }, false, false, 1},
           });
    // Undone in this order: the bindings go back to their defaults while the test's directory is
    // still in force, then the variable is removed and the settings are loaded anew, and only then
    // is the directory deleted.
    KeyBindings::ResetToDefaults();
    unsetenv("XDG_CONFIG_HOME");
    (void)platform::Settings::Load();
    std::filesystem::remove_all(config);
}

/// A race car on the ground with the control component, as the race sets it up at "Go".
class ControlTest : public cartest::CarFixture<inputtest::InputFrameTest> {
protected:
    void SetUp() override {
        // Input first: its reset of the main loop would drop the car fixture's physics step.
        inputtest::InputFrameTest::SetUp();
        cartest::CarFixture<inputtest::InputFrameTest>::SetUp();
        // The preference is shared by the whole process, so the value found here is put back in
        // TearDown for the tests that follow.
        saved = Preference::control;
    }
    void TearDown() override {
        Preference::control = saved;
        inputtest::InputFrameTest::TearDown();
        cartest::CarFixture<inputtest::InputFrameTest>::TearDown();
    }
    // Can be called repeatedly in one test: each call makes a new car scene and control, and the
    // members then refer to the new ones. The preference has to be set before the control begins,
    // because that is where the scheme is chosen.
    Control& Begin(C scheme) {
        Preference::control = scheme;
        scene = std::make_unique<cartest::CarScene>();
        scene->Begin();
        control = &platform::GameObject::Create("Control").AddComponent<Control>();
        control->onPause = [this] { ++pauses; };
        control->onRestart = [this] { ++restarts; };
        control->Begin(*scene->car, nullptr);
        return *control;
    }
    // Updates the control alone, without a physics step. Called with no events it is a frame in
    // which whatever was pressed before stays held.
    void Frame(const std::function<void()>& events = {}) {
        Events(events);
        control->RunUpdate();
    }
    // Looks at the steering filter the control gave to the car, not at the scheme's own
    // Assistance(). The cast gives null for another type of filter as well as for none.
    bool Assisted() const { return dynamic_cast<Car::Assistance*>(scene->car->control.get()) != nullptr; }

    C saved{};
    std::unique_ptr<cartest::CarScene> scene;
    Control* control = nullptr;
    // Not cleared by Begin; they start at 0 because each test gets its own fixture object.
    int pauses = 0, restarts = 0;
};

TEST_F(ControlTest, EachPreferenceMakesItsScheme_AndTheCarSteersThroughItsFilter) {
    struct Case {
        C value;
        bool touch, assisted;
    } cases[] = {{C::Recommend, true, true}, {C::Simple, true, true},         {C::Arrows, true, true},
                 {C::Wheel, true, true},     {C::Accelerometer, true, true},  {C::Joystick, false, true},
                 {C::Keyboard, false, true}, {C::SteeringWheel, false, false}};
    // The steering wheel is the one value that is neither touch nor assisted; the gamepad and
    // keyboard are assisted without being touch. The exact types of two non-touch schemes are
    // checked after the loop.
    for (const Case& c : cases) {
        Begin(c.value);
        EXPECT_EQ(Control::IsTouchScheme(c.value), c.touch) << int(c.value);
        EXPECT_EQ(dynamic_cast<TouchControl*>(control->Scheme()) != nullptr, c.touch) << int(c.value);
        EXPECT_EQ(Assisted(), c.assisted) << int(c.value);
    }
    Begin(C::Joystick);
    EXPECT_NE(dynamic_cast<Gamepad*>(control->Scheme()), nullptr);
    Begin(C::SteeringWheel);
    EXPECT_NE(dynamic_cast<SteeringWheel*>(control->Scheme()), nullptr);
}

TEST_F(ControlTest, TheSchemesValuesLandInTheCarAndItDrives) {
    Begin(C::Keyboard);
    Frame([] { Input::InjectKey(KeyCode::W, true), Input::InjectKey(KeyCode::D, true); });
    Car& car = *scene->car;
    EXPECT_TRUE(car.gasPressed);
    EXPECT_FALSE(car.brakePressed);
    EXPECT_GT(car.wheelRotationValue, 0);
    // W and D are still held from the frame above. The control hands its values to the car first,
    // and the physics step then moves the car with them.
    for (int i = 0; i < 60; ++i) {
        Frame();
        platform::MainLoop::RunFrame(); // one physics step at the game's clock
    }
    EXPECT_GT(scene->ForwardSpeed(), 1.0f) << "the held W drove the car";
    EXPECT_FLOAT_EQ(car.wheelRotationValue, 1) << "the held D reached full lock";
    // Both releases and the new press fall in one frame, so the gas must end in the same update
    // that starts the brake.
    Frame([] {
        Input::InjectKey(KeyCode::W, false), Input::InjectKey(KeyCode::D, false);
        Input::InjectKey(KeyCode::Space, true);
    });
    EXPECT_FALSE(car.gasPressed);
    EXPECT_TRUE(car.brakePressed);
}

// Keys and buttons are mostly left down while the next is pressed, so the counts also show that a
// held input does not fire again: East is still held when Start brings the pauses to 3, and R when
// Back brings the restarts to 2.
TEST_F(ControlTest, PauseTogglesOnEscapeAndPadEast_RestartOnRAndBack_EachOncePerPress) {
    Begin(C::Keyboard);
    Frame([] { Input::InjectKey(KeyCode::Escape, true); });
    EXPECT_EQ(pauses, 1) << "Escape is also the bound pause key: still one toggle";
    Frame(); // held
    Frame([] { Input::InjectKey(KeyCode::Escape, false); });
    EXPECT_EQ(pauses, 1);
    Frame([] { Input::InjectGamepadButton(0, int(GamepadButton::East), true); });
    EXPECT_EQ(pauses, 2) << "the pad's East toggles back";
    Frame([] { Input::InjectGamepadButton(0, int(GamepadButton::Start), true); });
    EXPECT_EQ(pauses, 3) << "the pad's bound pause button";
    EXPECT_EQ(restarts, 0);

    Frame([] { Input::InjectKey(KeyCode::R, true); });
    EXPECT_EQ(restarts, 1);
    Frame([] { Input::InjectGamepadButton(0, int(GamepadButton::Back), true); });
    EXPECT_EQ(restarts, 2) << "Back is both the pad's restart and its bound one: one restart";
    // East and Start are still down here, and neither they nor the restart inputs added a pause.
    EXPECT_EQ(pauses, 3);
}

TEST_F(ControlTest, ATouchSchemesPauseCornerReachesOnPause) {
    Begin(C::Simple);
    Frame([] { Input::InjectTouch(1, {60, 1040}, platform::TouchPhase::Began); });
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(scene->car->gasPressed) << "the corner's frame gives the car nothing";
    // No new touch is injected, so the gas seen next does not depend on another press.
    Frame();
    EXPECT_TRUE(scene->car->gasPressed) << "the simple layout's own gas afterwards";
}

} // namespace
