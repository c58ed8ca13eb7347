// LoadAxes: a configuration that cannot be used is refused with the file and the field, keeping the old axes.
#include "InputFixture.h"

namespace platform::test {
namespace {

using InputLoadAxes = InputFixture;

// Each row is written to disk, loaded and refused. The error must begin with the file's path and
// contain the row's message, which names the field by its place in the JSON, with list indices
// counted from zero.
TEST_F(InputLoadAxes, MalformedFilesNameTheFileAndTheField) {
    struct Row {
        const char* text;
        const char* message; ///< what the error says after the file's path
    };
    // Each row is meant to break one rule, so that the message can only come from that rule.
    // Indices point at the offending entry: in ["D", "Dee"] the first name is accepted and the
    // error names positiveKeys[1]. Numeric rows sit on or just past a limit: deadZone 1 is refused
    // because the range excludes 1, sensitivity 0 because it excludes 0, and axis 8 because 7 is
    // the last.
    const Row rows[] = {
        {"{ \"axes\": [", "not valid JSON"},
        {R"({ "axes": [ { "name": "A", "deadZone": 1E400 } ] })", "not valid JSON"}, // too large for any number
        {"[]", "axes: must be a list of axes"},
        {R"({ "axis": [] })", "axes: must be a list of axes"},
        {R"({ "axes": [], "extra": 1 })", "extra: unknown field"},
        {R"({ "axes": [ 3 ] })", "axes[0]: must be an object"},
        {R"({ "axes": [ { "positiveKeys": [] } ] })", "axes[0].name: is missing"},
        {R"({ "axes": [ { "name": "" } ] })", "axes[0].name: must be a non-empty text"},
        {R"({ "axes": [ { "name": "A" }, { "name": "A" } ] })", "axes[1].name: 'A' is named twice"},
        {R"({ "axes": [ { "name": "A", "sensitivty": 3 } ] })", "axes[0].sensitivty: unknown field"},
        {R"({ "axes": [ { "name": "A", "positiveKeys": ["D", "Dee"] } ] })",
         "axes[0].positiveKeys[1]: unknown key 'Dee'"},
        {R"({ "axes": [ { "name": "A", "negativeKeys": "A" } ] })",
         "axes[0].negativeKeys: must be a list of key names"},
        {R"({ "axes": [ { "name": "A", "positiveButtons": ["Triangle"] } ] })",
         "axes[0].positiveButtons[0]: unknown gamepad button 'Triangle'"},
        {R"({ "axes": [ { "name": "A", "gamepadAxis": "LeftZ" } ] })",
         "axes[0].gamepadAxis: unknown gamepad axis"},
        {R"({ "axes": [ { "name": "A", "deadZone": 1 } ] })", "axes[0].deadZone: must be in [0, 1)"},
        {R"({ "axes": [ { "name": "A", "deadZone": -0.1 } ] })", "axes[0].deadZone: must be in [0, 1)"},
        {R"({ "axes": [ { "name": "A", "sensitivity": 0 } ] })", "axes[0].sensitivity: must be in (0, 1000]"},
        {R"({ "axes": [ { "name": "A", "gravity": "fast" } ] })", "axes[0].gravity: must be a number"},
        {R"({ "axes": [ { "name": "A", "snap": 1 } ] })", "axes[0].snap: must be true or false"},
        {R"({ "axes": [ { "name": "A", "joystickAxis": { "joystick": 0 } } ] })",
         "axes[0].joystickAxis.axis: is missing"},
        {R"({ "axes": [ { "name": "A", "joystickAxis": { "axis": 8 } } ] })",
         "axes[0].joystickAxis.axis: must be in 0..7"},
        {R"({ "axes": [ { "name": "A", "joystickAxis": { "axis": 1.5 } } ] })",
         "axes[0].joystickAxis.axis: must be a whole number"},
    };
    // This valid set has to be loaded before the loop; it is what the refused files must leave in
    // place, as checked at the end.
    LoadAxesText(R"({ "axes": [ { "name": "Kept", "positiveKeys": ["K"] } ] })");
    for (const Row& row : rows) {
        // The same file name is reused, so each round replaces the previous row's text.
        const std::string path = WriteFile("bad.json", row.text);
        const Status status = Input::LoadAxes(path);
        // This is an ASSERT because the next lines read the error, which is only meaningful for a
        // failed status.
        ASSERT_FALSE(status.ok()) << row.text;
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // that the error starts with the path and a colon.
        EXPECT_EQ(status.error().rfind(path + ": ", 0), 0u) << status.error();
        EXPECT_NE(status.error().find(row.message), std::string::npos)
            << "got: " << status.error() << "\nwanted: " << row.message;
    }
    // No file of this name is written, so this covers a file that cannot be read at all, as
    // opposed to one with bad content.
    const Status missing = Input::LoadAxes((folder / "absent.json").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("absent.json"), std::string::npos) << missing.error();

    // One check after the loop is enough: had any refused file replaced or cleared the axes,
    // "Kept" would be gone and K would no longer drive it to 1.
    Frame([] { Input::InjectKey(KeyCode::K, true); });
    EXPECT_EQ(Input::GetAxisRaw("Kept"), 1.0f) << "the axes in use survive every refused file";
}

TEST_F(InputLoadAxes, CommentsAndEveryFieldAreAccepted) {
    // The JSON comment runs to the end of its line, so the line break inside this raw string must
    // stay; joined to one line, the rest of the text would be part of the comment. The values also
    // cover accepted limits: deadZone 0, sensitivity 1000 and axis 7.
    LoadAxesText(R"({ // the wheel
        "axes": [ { "name": "W", "positiveKeys": ["Keypad6"], "negativeKeys": ["Keypad4"],
                    "positiveButtons": ["RightShoulder"], "negativeButtons": ["LeftShoulder"],
                    "gamepadAxis": "RightX", "joystickAxis": { "joystick": -1, "axis": 7, "pedal": false },
                    "deadZone": 0, "sensitivity": 1000, "gravity": 0.5, "snap": false, "invert": true } ] })");
    // The axis has invert set, yet a negative button still gives -1: inversion does not apply to
    // buttons.
    Frame([] { Input::InjectGamepadButton(2, int(GamepadButton::LeftShoulder), true); });
    EXPECT_EQ(Input::GetAxis("W"), -1.0f) << "a pad button on any pad, risen at once with sensitivity 1000";
    // Inverted, the stick gives 0.5. The button's -1 is expected unchanged, so the sources are not
    // added up, which would give -0.5; the stronger one wins.
    Frame([] { Input::InjectJoystickAxis(5, 7, -0.5f); });
    EXPECT_EQ(Input::GetAxisRaw("W"), -1.0f) << "the held button still beats the inverted joystick";
    // The stick was not injected again, so its last value of -0.5 still stands and, inverted,
    // gives 0.5 once the button is released. Joystick 5 is heard because the axis is configured
    // with joystick -1.
    Frame([] { Input::InjectGamepadButton(2, int(GamepadButton::LeftShoulder), false); });
    EXPECT_EQ(Input::GetAxisRaw("W"), 0.5f) << "any joystick, inverted";
}

} // namespace
} // namespace platform::test
