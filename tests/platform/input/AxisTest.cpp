// Named axes: keyboard smoothing, raw values, dead zones, pedals, injected values and the shipped mapping.
#include "InputFixture.h"

#include <cmath>

namespace platform::test {
namespace {

// Loads one small mapping that has a smoothed key pair with and without snap, an inverted stick,
// and a joystick axis read both as a pedal and over its full range. The tests inject readings and
// compare the smoothed value with the raw one.
class InputAxes : public InputFixture {
protected:
    void SetUp() override {
        // The base step resets Input, so the axes have to be loaded after it. Tests that call
        // Input::Reset in mid-test call SetUp again to get the mapping back.
        InputFixture::SetUp();
        // Rises in 0.5 s, falls in 0.25 s.
        LoadAxesText(R"({ "axes": [
            { "name": "Steer", "positiveKeys": ["D"], "negativeKeys": ["A"], "gamepadAxis": "LeftX",
              "deadZone": 0.2, "sensitivity": 2, "gravity": 4, "snap": true },
            { "name": "Loose", "positiveKeys": ["D"], "negativeKeys": ["A"], "sensitivity": 2, "snap": false },
            { "name": "Flipped", "gamepadAxis": "LeftY", "invert": true },
            { "name": "Pedal", "joystickAxis": { "joystick": 0, "axis": 2, "pedal": true } },
            { "name": "Brake", "joystickAxis": { "joystick": -1, "axis": 2 } }
        ] })");
    }

    /// Runs `frames` frames of 1/60 s with nothing new happening.
    static void Frames(int frames) {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
};

TEST_F(InputAxes, KeyboardRisesWithSensitivityFallsWithGravityAndSnapsOnReversal) {
    // The frame that brings the press already counts as a frame of rise, so the frame counts below
    // are one higher than the arguments of Frames suggest.
    Frame([] { Input::InjectKey(KeyCode::D, true); });
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 2.0f / 60.0f) << "one frame of rise";
    EXPECT_EQ(Input::GetAxisRaw("Steer"), 1.0f) << "raw is there at once";
    // 1 + 14 = 15 frames, and 15/60 s x sensitivity 2 = 0.5.
    Frames(14);
    EXPECT_NEAR(Input::GetAxis("Steer"), 0.5f, 1e-5f) << "after 0.25 s";
    Frames(15);
    EXPECT_NEAR(Input::GetAxis("Steer"), 1.0f, 1e-5f) << "after 1/sensitivity = 0.5 s";
    // Thirty additions of 1/30 may land a rounding error away from 1. One more frame runs into the
    // limit, which is why the next check can demand equality.
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Steer"), 1.0f) << "and it stays at exactly 1";

    // The release frame falls too: with the 5 after it, 6/60 s x gravity 4 = 0.4 is lost.
    Frame([] { Input::InjectKey(KeyCode::D, false); });
    Frames(5);
    EXPECT_NEAR(Input::GetAxis("Steer"), 0.6f, 1e-5f) << "released: 0.4 back after 0.1 s";
    Frames(9);
    EXPECT_NEAR(Input::GetAxis("Steer"), 0.0f, 1e-5f) << "back after 1/gravity = 0.25 s";
    // As at the top, an extra frame absorbs the rounding so that rest is exactly 0 and does not
    // hover around it.
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f) << "and at rest exactly";
    EXPECT_EQ(Input::GetAxisRaw("Steer"), 0.0f);

    // Reversal: from full right, pressing left starts from 0 with snap, from where it was without.
    Frame([] { Input::InjectKey(KeyCode::D, true); });
    // 41 frames are well past the 30 needed, so both axes stand at 1 before the reversal.
    Frames(40);
    // Both changes fall into one frame. With a frame between them, gravity would already pull the
    // value down and blur the difference between snap and no snap.
    Frame([] {
        Input::InjectKey(KeyCode::D, false);
        Input::InjectKey(KeyCode::A, true);
    });
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), -2.0f / 60.0f) << "snap";
    EXPECT_FLOAT_EQ(Input::GetAxis("Loose"), 1.0f - 2.0f / 60.0f) << "no snap";
    EXPECT_EQ(Input::GetAxisRaw("Loose"), -1.0f);

    // A is still held from the reversal, so the two sides add up to 1 - 1 = 0.
    Frame([] { Input::InjectKey(KeyCode::D, true); });
    EXPECT_EQ(Input::GetAxisRaw("Steer"), 0.0f) << "both sides held cancel out";
}

TEST_F(InputAxes, AnalogueSourcesPassTheDeadZoneInvertAndPedalRange) {
    // The reading is sent to the sources of all the axes at once; the name picks the axis that is
    // checked.
    struct Row {
        const char* axis;
        float reading;
        float expected;
        const char* why;
    };
    // Beyond the dead zone the value is (|v| - 0.2) / 0.8 with its sign kept, so 0.6 gives 0.4 /
    // 0.8 = 0.5 and full lock still reaches 1. A pedal maps -1..1 to 0..1 by (v + 1) / 2, so 0
    // gives 0.5.
    const Row rows[] = {
        {"Steer", 0.15f, 0.0f, "inside the dead zone"},
        {"Steer", -0.2f, 0.0f, "at its edge"},
        {"Steer", 0.6f, 0.5f, "the rest is rescaled from the edge"},
        {"Steer", -1.0f, -1.0f, "full lock"},
        {"Flipped", 0.25f, -0.25f, "inverted"},
        {"Pedal", -1.0f, 0.0f, "pedal at rest"},
        {"Pedal", 0.0f, 0.5f, "pedal half way"},
        {"Pedal", 1.0f, 1.0f, "pedal floored"},
        {"Brake", -1.0f, -1.0f, "a full-range pedal rests at -1"},
        {"Brake", -0.5f, -0.5f, "pressed a quarter"},
    };
    for (const Row& row : rows) {
        // Clears the sticks of the previous row, and SetUp then loads the mapping again.
        Input::Reset();
        SetUp();
        Frame([&] {
            Input::InjectGamepadAxis(0, int(GamepadAxis::LeftX), row.reading);
            Input::InjectGamepadAxis(0, int(GamepadAxis::LeftY), row.reading);
            // Pedal names joystick 0 and Brake names -1, yet both take their value from this one
            // reading.
            Input::InjectJoystickAxis(0, 2, row.reading);
        });
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(row.axis), row.expected) << row.axis << ": " << row.why;
        // One frame is enough for the full value here, while a key would have reached just 2/60.
        EXPECT_FLOAT_EQ(Input::GetAxis(row.axis), row.expected) << row.axis << ": analogue is not smoothed";
    }
}

// Sources are not added up: the one farthest from 0 wins, whatever its sign.
TEST_F(InputAxes, FarthestSourceWinsAcrossKeysPadsAndInjectedValues) {
    Frame([] {
        Input::InjectGamepadAxis(0, int(GamepadAxis::LeftX), 0.6f);
        // Steer names no pad, so pad 3 counts as well as pad 0. Its -0.9 becomes -(0.7 / 0.8) =
        // -0.875 and beats pad 0's 0.5.
        Input::InjectGamepadAxis(3, int(GamepadAxis::LeftX), -0.9f);
    });
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Steer"), -0.875f) << "the farther of two pads";
    Frame([] { Input::InjectKey(KeyCode::D, true); });
    EXPECT_EQ(Input::GetAxisRaw("Steer"), 1.0f) << "a key beats a half-pushed stick";
    // After one frame the key has risen to 2/60, which is nearer to 0 than the stick; the raw
    // value has no such delay.
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), -0.875f) << "until the smoothed key passes the stick";

    // The sticks would otherwise stay pushed and compete with the injected value.
    Input::Reset();
    SetUp();
    // An injected value bypasses the dead zone: 0.7 through it would come out as 0.625.
    Frame([] { Input::InjectAxisValue("Steer", 0.7f); });
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0.7f);
    EXPECT_TRUE(Input::GetButtonDown("Steer")) << "an injected value past 0.5 presses the button";
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0.7f) << "it stays until injected again";
    // Injecting 0 is what lets go: the axis returns to 0 at once and the button reports its
    // release in this frame.
    Frame([] { Input::InjectAxisValue("Steer", 0); });
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
    EXPECT_TRUE(Input::GetButtonUp("Steer"));

    EXPECT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f) << "an unknown name reads 0";
    EXPECT_FALSE(Input::GetButton("NoSuchAxis"));
}

TEST(InputShippedAxes, GameNamesMapKeysPadsAndWheel) {
    // This is a plain TEST without the fixture, so it has to clear Input itself.
    Input::Reset();
    const Status loaded = Input::LoadDefaultAxes();
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    struct Row {
        const char* axis;
        // A bare function pointer suffices because the lambdas capture nothing.
        void (*press)();
        float expected;
    };
    using G = GamepadButton;
    // Negative directions expect -1. The joystick rows show two conventions: Vertical reads
    // joystick axis 1 as a pedal, so -1 gives 0, while BrakePedal passes -1 through and reads 0
    // when nothing was injected.
    const Row rows[] = {
        {"Horizontal", [] { Input::InjectKey(KeyCode::D, true); }, 1},
        {"Horizontal", [] { Input::InjectKey(KeyCode::LeftArrow, true); }, -1},
        {"Horizontal", [] { Input::InjectGamepadButton(0, int(G::DpadLeft), true); }, -1},
        {"Horizontal", [] { Input::InjectGamepadAxis(0, int(GamepadAxis::LeftX), 1); }, 1},
        {"Horizontal", [] { Input::InjectJoystickAxis(0, 0, -1); }, -1},
        {"Vertical", [] { Input::InjectKey(KeyCode::W, true); }, 1},
        {"Vertical", [] { Input::InjectKey(KeyCode::DownArrow, true); }, -1},
        {"Vertical", [] { Input::InjectGamepadButton(0, int(G::DpadUp), true); }, 1},
        {"Vertical", [] { Input::InjectGamepadAxis(0, int(GamepadAxis::LeftY), 1); }, 1},
        {"Vertical", [] { Input::InjectJoystickAxis(0, 1, -1); }, 0}, // a wheel's gas pedal at rest
        {"Vertical", [] { Input::InjectJoystickAxis(0, 1, 1); }, 1},  // floored
        {"Submit", [] { Input::InjectKey(KeyCode::Return, true); }, 1},
        {"Submit", [] { Input::InjectKey(KeyCode::KeypadEnter, true); }, 1},
        {"Submit", [] { Input::InjectKey(KeyCode::Space, true); }, 1},
        {"Submit", [] { Input::InjectGamepadButton(0, int(G::South), true); }, 1},
        {"Return", [] { Input::InjectKey(KeyCode::Escape, true); }, 1},
        {"Return", [] { Input::InjectKey(KeyCode::Backspace, true); }, 1},
        {"Return", [] { Input::InjectGamepadButton(0, int(G::East), true); }, 1},
        {"Cancel", [] { Input::InjectGamepadButton(0, int(G::East), true); }, 1},
        {"RT", [] { Input::InjectGamepadAxis(0, int(GamepadAxis::RightTrigger), 1); }, 1},
        {"LT", [] { Input::InjectGamepadAxis(0, int(GamepadAxis::LeftTrigger), 1); }, 1},
        {"LT", [] { Input::InjectGamepadAxis(0, int(GamepadAxis::RightTrigger), 1); }, 0},
        {"BrakePedal", [] { Input::InjectJoystickAxis(0, 2, -1); }, -1},
        {"BrakePedal", [] {}, 0}, // no wheel: released as well
    };
    int index = 0;
    for (const Row& row : rows) {
        // The three steps are spelled out since the fixture's Frame is out of reach here. The
        // press has to fall between begin and end to belong to the frame.
        Input::BeginFrame();
        row.press();
        Input::EndFrame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(row.axis), row.expected) << row.axis << ", row " << index;
        // The comparison is signed: an axis at -1 does not count as a pressed button.
        EXPECT_EQ(Input::GetButton(row.axis), row.expected > 0.5f) << row.axis << ", row " << index;
        // Let go of everything but the configuration for the next row.
        Input::Reset();
        // Reset drops the mapping together with the held keys, so without this the next row would
        // read unknown names.
        ASSERT_TRUE(Input::LoadDefaultAxes().ok());
        // Names such as "Horizontal" occur in several rows; the zero-based index tells a failing
        // one apart.
        ++index;
    }
    EXPECT_EQ(Input::GetAxis("Submit"), 0.0f);
}

} // namespace
} // namespace platform::test
