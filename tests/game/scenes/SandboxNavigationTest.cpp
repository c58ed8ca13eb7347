// The UI sandbox driven like a player would: keys move the one highlight and open and close windows, the
// mouse and touches open what they hit, popups come over the blocker, the tutorial dialog answers, and a
// text field keeps its typing away from the navigator.
#include "game/ui/BlockerController.h"
#include "game/ui/BlockerWindow.h"
#include "game/ui/Window.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/InputField.h"
#include "tests/game/scenes/SandboxFixture.h"

namespace sandboxtest {
namespace {

// Each test opens one sandbox and sends input through Key, Click, Tap or Play, which queue one
// step per frame and then run a few quiet frames, so that the grid is rebuilt before the next
// check. Page, Focus and Highlighted then read back the window on top, the navigator's position
// and the lit sprites. ASSERT guards a state that the following input depends on, as the same key
// does something else on another page.
class SandboxNavigationTest : public SandboxFixture {};

// Walks the main window's grid in one unbroken path, so each row of the table starts from the
// focus the row before it left. From Account, for example, Up leads to Free ride, the wide button
// above all three small tiles.
TEST_F(SandboxNavigationTest, KeysMoveOneHighlightAcrossTheMainWindow) {
    Open("ui");
    ASSERT_EQ(Page(), "Main");
    EXPECT_EQ(Focus(), "Button Campaign") << "the navigator starts on the main action";
    struct Step {
        KeyCode key;
        const char* focus;
    } steps[] = {
        {KeyCode::DownArrow, "Button Free ride"},
        {KeyCode::S, "Button Highscores"}, // the second key of the axis
        {KeyCode::RightArrow, "Button Options"},
        {KeyCode::RightArrow, "Button Account"},
        {KeyCode::RightArrow, "Button Account"}, // no wrap at the end of a row
        {KeyCode::UpArrow, "Button Free ride"},
        {KeyCode::UpArrow, "Button Campaign"},
        {KeyCode::UpArrow, "Button Daily rewards"},
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(Focus(), step.focus);
        // Comparing the whole list, not just looking for the name, also catches a tile that kept
        // its highlighted sprite after the focus moved on.
        EXPECT_EQ(Highlighted(*PageObject()), std::vector<std::string>{step.focus})
            << "exactly one highlight";
    }
}

// Hands control from keys to mouse and back. The mouse is first parked off the tiles so that the
// later move onto Options is the only thing that can light it.
TEST_F(SandboxNavigationTest, WhenTheCursorComesBackTheTileUnderItLightsUp) {
    Open("ui");
    Play({[] { platform::Input::InjectMouseMove(Screen(1700, 1000)); }}); // the mouse rests on no tile
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focus(), "Button Free ride");
    ASSERT_FALSE(platform::Cursor::visible()) << "key steps hide the cursor";
    // The mouse moves onto Options while the cursor is still hidden; the watcher shows it within 0.1 s.
    Play({[] { platform::Input::InjectMouseMove(Screen(344 + 112, 740 + 88)); }}, 10);
    ASSERT_TRUE(platform::Cursor::visible());
    EXPECT_EQ(Highlighted(*PageObject()), std::vector<std::string>{"Button Options"})
        << "the tile under the mouse takes the one highlight";
    EXPECT_EQ(Focus(), "Button Options") << "and the keyboard carries on from there";
    // Options is the middle of the three small tiles, so Left gives Highscores only if the
    // navigator really took over the position the mouse chose.
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Focus(), "Button Highscores");
}

// Goes down four windows and back up, then checks that a window returned to keeps its focus.
TEST_F(SandboxNavigationTest, SubmitGoesDeeperAndReturnComesBackToWhereThePlayerWas) {
    Open("ui");
    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "MapType");
    EXPECT_EQ(Focus(), "Downhill");
    Key(KeyCode::Space); // Submit's other key
    ASSERT_EQ(Page(), "Maps");
    EXPECT_TRUE(Shows(*PageObject(), "Downhill")) << "the maps of the type chosen";
    // Maps opens on Map 1, so two steps right reach Map 3.
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focus(), "Map 3");
    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "Sections");
    EXPECT_TRUE(Shows(*PageObject(), "Map 3"));

    // Starting from Sections, three presses unwind the windows one by one; the fourth finds only
    // Main, which must not close.
    const char* back[] = {"Maps", "MapType", "Main", "Main"}; // the bottom window stays
    for (const char* page : back) {
        Key(KeyCode::Escape);
        EXPECT_EQ(Page(), page);
    }
    Key(KeyCode::Return);
    Key(KeyCode::Return);
    // Reaching Map 2 with one step means the reopened Maps window starts on Map 1 again, not on
    // the Map 3 focused before it was closed.
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    Key(KeyCode::Backspace); // Return's other key
    EXPECT_EQ(Page(), "Maps");
    EXPECT_EQ(Focus(), "Map 2") << "back on a page, the highlight is where it was left";
}

TEST_F(SandboxNavigationTest, AClickOnATileOpensItsWindowAndLockedTilesTakeNone) {
    Open("ui/maps");
    ASSERT_EQ(Page(), "Maps");
    // Clicks aim at tile centres: a map tile is 512 x 256, so half of that is added to its corner.
    // Map 6 is the third tile of the second row, with its corner at 1248, 456.
    Click(1248 + 256, 456 + 128); // Map 6, locked
    EXPECT_EQ(Page(), "Maps");
    Click(704 + 256, 168 + 128); // Map 2
    ASSERT_EQ(Page(), "Sections");
    EXPECT_TRUE(Shows(*PageObject(), "Map 2"));
    Click(48 + 52, 36 + 52); // the header's back button
    EXPECT_EQ(Page(), "Maps");
}

// The info box follows the focused section as well as the hovered one. The box is looked up once
// and must stay the same object while its text changes.
TEST_F(SandboxNavigationTest, HoveringASectionShowsItInTheInfoBox) {
    Open("ui/sections");
    platform::GameObject* info = Find(*PageObject(), "Info");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Shows(*info, "Section A"));
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focus(), "Section C");
    EXPECT_TRUE(Shows(*info, "Section C")) << "keyboard focus previews like the pointer";
    // The fourth row starts at 300 + 152 * 3 = 756 and is 128 high, so adding 64 hits its middle.
    // The mouse only moves, with no press, so the page stays open.
    Play({[] { platform::Input::InjectMouseMove(Screen(400, 300 + 152 * 3 + 64)); }});
    EXPECT_TRUE(Shows(*info, "Full route"));
}

TEST_F(SandboxNavigationTest, ATapOpensAPopupOverTheBlockerAndTheScrimOrReturnClosesIt) {
    Open("ui");
    Tap(344 + 112, 740 + 88); // Options
    ASSERT_EQ(Page(), "Options");
    ASSERT_TRUE(BlockerController::main);
    // The pointer is kept across both closings below, which relies on the layer being hidden
    // rather than destroyed.
    BlockerWindow* blocker = BlockerController::main->Blocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->gameObject().activeInHierarchy()) << "the blocker layer is shown";
    ASSERT_NE(BlockerController::main->LastWindow(), nullptr);
    EXPECT_EQ(BlockerController::main->LastWindow()->gameObject().name, "Options");
    EXPECT_EQ(&BlockerController::main->LastWindow()->transform().parent()->gameObject(),
              &blocker->gameObject())
        << "the popup is drawn above the layer";

    Tap(1350, 250); // on the popup's panel, right of its title: nothing
    EXPECT_EQ(Page(), "Options");
    Tap(1700, 1000); // on the scrim
    EXPECT_EQ(Page(), "Main");
    EXPECT_FALSE(blocker->gameObject().activeSelf()) << "no popup left: the layer hides";

    Tap(344 + 112, 740 + 88);
    ASSERT_EQ(Page(), "Options");
    Key(KeyCode::Escape);
    EXPECT_EQ(Page(), "Main");
    EXPECT_FALSE(blocker->gameObject().activeSelf());
}

TEST_F(SandboxNavigationTest, OptionsChoicesShowTheSelectedLookOnlyOnTheChosenTile) {
    Open("ui/options");
    ASSERT_EQ(Page(), "Options");
    // Collects the names of the tiles whose "Selected" child is switched on. Inactive children are
    // searched too, and the page is read at each call, so it also works after a window is closed
    // and reopened.
    const auto selected = [] {
        std::vector<std::string> out;
        for (platform::Transform* t : PageObject()->GetComponentsInChildren<platform::RectTransform>(true))
            if (t->gameObject().name == "Selected" && t->gameObject().activeSelf())
                out.push_back(t->parent()->gameObject().name);
        return out;
    };
    Key(KeyCode::DownArrow); // Graphics
    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "GraphicSettings");
    Key(KeyCode::Return); // Quality
    ASSERT_EQ(Page(), "Quality");
    EXPECT_EQ(selected(), std::vector<std::string>{"Medium"}) << "never stored: the middle quality";
    EXPECT_EQ(Focus(), "Medium") << "the window opens on the value now stored";
    // Quality is reopened after the choice because the selected mark has to come from the stored
    // value, not from the window that was just closed.
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return); // High
    EXPECT_EQ(Page(), "GraphicSettings") << "a choice closes its window";
    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "Quality");
    EXPECT_EQ(selected(), std::vector<std::string>{"High"});
    EXPECT_EQ(Highlighted(*PageObject()), std::vector<std::string>{"High"}) << "selected and highlighted combine";
}

// Return on the default answer, No, must leave Main on top. The toast that follows is checked at
// full alpha and again after its hold and fade.
TEST_F(SandboxNavigationTest, TheTutorialDialogIsClosedBeforeItsAnswerRuns) {
    Open("ui/confirm");
    ASSERT_EQ(Page(), "Confirm");
    EXPECT_TRUE(Shows(*PageObject(), "Tutorial"));
    EXPECT_TRUE(Shows(
        *PageObject(),
        "Would you like to watch a video tutorial?\n(Available anytime on youtube and highly recommended)"));
    EXPECT_EQ(Focus(), "Button No");
    Key(KeyCode::Return);
    EXPECT_EQ(Page(), "Main") << "the answer closes the dialog";
    Toast::Show("Settings saved");
    Frames(2);
    EXPECT_EQ(ToastAlpha(), 1.0f);
    Frames(30 * 4); // 2 s held, 1 s of fade (real time), then gone
    EXPECT_EQ(ToastAlpha(), 0.0f);
}

// While a field is being edited, keys that normally move, submit or go back must reach only the
// text.
TEST_F(SandboxNavigationTest, TypingInAFieldNeverMovesOrClosesAnything) {
    Open("ui/account"); // not signed in: the sign-in window
    ASSERT_EQ(Page(), "SignIn");
    ASSERT_EQ(Focus(), "E-mail");
    Key(KeyCode::Return);
    // This takes the first active field of the page, which has to be the focused E-mail one. The
    // pointer is used again after the sign-up window has come and gone, so the sign-in window must
    // stay alive beneath it.
    auto* field = PageObject()->GetComponentInChildren<platform::InputField>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isFocused());
    // What a keyboard sends for "wasd", then a Backspace: keys that are moves, Submit and Return elsewhere.
    std::vector<std::function<void()>> typing;
    for (auto [key, letter] : {std::pair{KeyCode::W, "w"},
                               {KeyCode::A, "a"},
                               {KeyCode::S, "s"},
                               {KeyCode::D, "d"},
                               {KeyCode::Space, " "}}) {
        // Key and text arrive in the same frame, so the navigator could react to the key just as
        // the field takes the letter. The captured letter points to a string literal, which
        // outlives the queued step.
        typing.push_back([key, letter] {
            platform::Input::InjectKey(key, true);
            platform::Input::InjectText(letter);
        });
        typing.push_back([key] { platform::Input::InjectKey(key, false); });
    }
    // Backspace sends no text. The field holds "wasd" plus a space by then, so deleting one
    // character leaves "wasd".
    typing.push_back([] { platform::Input::InjectKey(KeyCode::Backspace, true); });
    typing.push_back([] { platform::Input::InjectKey(KeyCode::Backspace, false); });
    Play(typing);
    EXPECT_EQ(field->text(), "wasd");
    EXPECT_EQ(Page(), "SignIn") << "Backspace deleted a letter, it did not close the window";
    EXPECT_EQ(Focus(), "E-mail");

    // Return is also the Submit key, so the press that ends the edit must not count as a new press
    // on the focused field.
    Key(KeyCode::Return); // ends the edit; the navigator is back, without pressing the field again
    EXPECT_FALSE(field->isFocused());
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focus(), "Password");
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "SignUp") << "the sign-up window opens over the sign-in window";
    Key(KeyCode::Escape);
    EXPECT_EQ(Page(), "SignIn");
    EXPECT_EQ(field->text(), "wasd") << "the form keeps what was typed";
    Key(KeyCode::Escape);
    EXPECT_EQ(Page(), "Main") << "leaving the sign-in window ends the flow";
}

// Uses no fixture, so the name has to be refused without an engine set up. The error must quote
// the rejected name and list known ones, for which "ui/maps" stands as a sample.
TEST(SandboxNames, UnknownNamesAreRefusedWithTheKnownOnes) {
    const platform::Status status = LoadSandbox("ui/nowhere");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("ui/nowhere"), std::string::npos);
    EXPECT_NE(status.error().find("ui/maps"), std::string::npos);
}

} // namespace
} // namespace sandboxtest
