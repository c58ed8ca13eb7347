// Keys, mouse buttons, pad buttons and named buttons across frames: held, down once, up once.
#include "InputFixture.h"

namespace platform::test {
namespace {

using InputKeysAndButtons = InputFixture;

// Comparing all three answers in one EXPECT_EQ means a flag that should be false is checked along
// with those that should be true.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this operator through the argument's namespace and uses it in failure messages;
// without it a mismatch would be printed as raw bytes. The flags print as 0 or 1.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

TEST_F(InputKeysAndButtons, KeyIsDownAndUpInExactlyOneFrameAndHeldBetween) {
    // The lambda asks Input afresh at each call, so the same expression can be compared after
    // every Frame.
    const auto key = [] {
        return Seen{Input::GetKey(KeyCode::W), Input::GetKeyDown(KeyCode::W), Input::GetKeyUp(KeyCode::W)};
    };
    Frame([] { Input::InjectKey(KeyCode::W, true); });
    EXPECT_EQ(key(), (Seen{true, true, false})) << "press";
    Frame([] { Input::InjectKey(KeyCode::W, true); }); // key repeat of a held key is not a new press
    EXPECT_EQ(key(), (Seen{true, false, false})) << "held";
    Frame([] { Input::InjectKey(KeyCode::W, false); });
    EXPECT_EQ(key(), (Seen{false, false, true})) << "release";
    Frame();
    EXPECT_EQ(key(), (Seen{false, false, false})) << "after";
    EXPECT_FALSE(Input::GetKey(KeyCode::S)) << "other keys are untouched";

    // A press shorter than a frame is still one down and one up.
    Frame([] {
        // Press and release reach Input before the frame is read, so the key's final level is up
        // while both edges are still reported. GetKeyDown can therefore be true when GetKey is
        // false, and code that tests only GetKey would miss such a tap.
        Input::InjectKey(KeyCode::W, true);
        Input::InjectKey(KeyCode::W, false);
    });
    EXPECT_EQ(key(), (Seen{false, true, true})) << "tap inside one frame";
}

TEST_F(InputKeysAndButtons, MouseAndPadButtonsFollowTheSameFrames) {
    Frame([] {
        Input::InjectMouseButton(1, true);
        // The injection takes the button as an int. The press goes in through the enum and is read
        // back as the literal 1, so the checks below fail if East is ever renumbered.
        Input::InjectGamepadButton(0, int(GamepadButton::East), true);
    });
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetGamepadButtonDown(0, 1)) << "button 1 is the east button";
    EXPECT_EQ(Input::gamepadCount(), 1) << "an injected pad counts as connected";
    // Nothing is injected here: both buttons stay held from the earlier press, and only the down
    // edge expires.
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetGamepadButton(0, 1));
    EXPECT_FALSE(Input::GetGamepadButtonDown(0, 1));
    Frame([] {
        Input::InjectMouseButton(1, false);
        Input::InjectGamepadButton(0, 1, false);
    });
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetGamepadButtonUp(0, 1));
    EXPECT_FALSE(Input::GetGamepadButton(1, 1)) << "a pad that is not there holds nothing";
}

// A named button merges several sources into one level. Its edges come from changes of that merged
// level, not from the edges of the single keys: down when the first source is pressed, up when the
// last one is released.
TEST_F(InputKeysAndButtons, NamedButtonHeldOverFramesIsDownOnceWhateverPressesIt) {
    LoadAxesText(R"({ "axes": [ { "name": "Submit", "positiveKeys": ["Return", "Space"],
                                  "positiveButtons": ["South"] } ] })");
    const auto submit = [] {
        return Seen{Input::GetButton("Submit"), Input::GetButtonDown("Submit"), Input::GetButtonUp("Submit")};
    };
    Frame([] { Input::InjectKey(KeyCode::Return, true); });
    EXPECT_EQ(submit(), (Seen{true, true, false}));
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(submit(), (Seen{true, false, false})) << "held, frame " << i;
    }
    // More sources of the same button while it is held: still one press.
    Frame([] {
        // Return is still held, so these two raise the number of pressed sources from one to
        // three. Each has a down edge of its own, but the merged level was already true and no
        // second press may be reported.
        Input::InjectKey(KeyCode::Space, true);
        Input::InjectGamepadButton(0, int(GamepadButton::South), true);
    });
    EXPECT_EQ(submit(), (Seen{true, false, false})) << "second and third source";
    // Return has an up edge in this frame, yet Space and South keep the merged level true, so
    // GetButtonUp must stay false.
    Frame([] { Input::InjectKey(KeyCode::Return, false); });
    EXPECT_EQ(submit(), (Seen{true, false, false})) << "one source let go, others hold";
    Frame([] {
        Input::InjectKey(KeyCode::Space, false);
        Input::InjectGamepadButton(0, int(GamepadButton::South), false);
    });
    EXPECT_EQ(submit(), (Seen{false, false, true})) << "last source let go";

    Frame([] {
        // With no other source held, the merged level is false before and after this frame. The
        // tap can only be seen if the key's edges are taken into account as well as its level,
        // which is why down and up are both expected while held is false.
        Input::InjectKey(KeyCode::Return, true);
        Input::InjectKey(KeyCode::Return, false);
    });
    EXPECT_EQ(submit(), (Seen{false, true, true})) << "tap inside one frame";
    EXPECT_EQ(Input::GetAxisRaw("Submit"), 1.0f) << "the raw axis sees the short tap too";
    Frame();
    EXPECT_EQ(submit(), (Seen{false, false, false}));
}

TEST_F(InputKeysAndButtons, TextOfAFrameArrivesWholeAndIsGoneNextFrame) {
    Frame([] {
        // The two calls check that text from one frame is joined in the order of injection. The
        // escapes form UTF-8 sequences of two, three and four bytes, so the expected string is ten
        // bytes long and any cut or re-encoding would show.
        Input::InjectText("z\xC3\xA4");
        Input::InjectText("\xE2\x82\xAC\xF0\x9F\x98\x80");
    });
    EXPECT_EQ(Input::inputString(), "z\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

} // namespace
} // namespace platform::test
