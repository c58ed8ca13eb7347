// The main window's account button and its small menu, driven like a player would: its label follows
// the account, a signed-out press starts the sign-in, a signed-in press opens the small menu beside it,
// which keys, the mouse and the back action close, and whose "Sign out" signs out.
#include "game/menu/AccountMenu.h"
#include "game/menu/AccountWindows.h"
#include "game/menu/MainMenu.h"
#include "game/menu/MenuScreens.h"
#include "game/online/account/MantoAccount.h"
#include "game/ui/WindowsController.h"
#include "tests/game/scenes/SandboxFixture.h"

namespace sandboxtest {
namespace {

// The account button's centre and the small menu's "Sign out" (the menu's panel is 520 x 440 at 848, 476).
constexpr float buttonX = 592 + 112, buttonY = 740 + 88;
constexpr float signOutX = 848 + 260, signOutY = 476 + 288 + 56;

class AccountMenuTest : public SandboxFixture {
protected:
    void TearDown() override {
        MantoAccount::Reset();
        SandboxFixture::TearDown();
    }
    static void SignedIn(const std::string& nick) {
        MantoAccount::isSignedIn = true;
        MantoAccount::nick = nick;
    }
    static platform::Text* Label() {
        MainMenu::MainMenu* menu = MainMenu::MainMenu::Instance();
        auto* main = menu ? dynamic_cast<MainMenu::MainScreen*>(
                                menu->windowsController->FindInstance(MainMenu::MenuTemplates::Main()))
                          : nullptr;
        Common::Account::AccountMenu* account = main ? main->accountMenu.get() : nullptr;
        return account ? account->text.get() : nullptr;
    }
    static std::string LabelText() {
        platform::Text* label = Label();
        return label ? label->text : "none";
    }
    void FocusAccountButton() {
        Key(KeyCode::DownArrow);
        Key(KeyCode::DownArrow);
        Key(KeyCode::RightArrow);
        Key(KeyCode::RightArrow);
        ASSERT_EQ(Focus(), "Button Account");
    }
};

TEST_F(AccountMenuTest, SignedOutTheButtonSaysSignInAndOpensTheSignInFlow) {
    Open("ui");
    EXPECT_EQ(LabelText(), "Sign In");
    Click(buttonX, buttonY);
    WindowsController* flow = Common::Account::AccountHelper::Stack();
    ASSERT_NE(flow, nullptr) << "the sign-in flow started";
    ASSERT_NE(dynamic_cast<Common::Account::SignInWindow*>(flow->LastWindow()), nullptr);
    EXPECT_EQ(Page(), "SignIn");
    Key(KeyCode::Escape);
    EXPECT_EQ(Common::Account::AccountHelper::Stack(), nullptr) << "back ends the flow";
    EXPECT_EQ(Page(), "Main") << "and the navigator is back on the menu";
}

TEST_F(AccountMenuTest, AfterTheSignInFlowTheBackActionGoesBackInTheMenuAgain) {
    // As on a first start, where the sign-in opens over the controls choice: once it is closed, the back
    // action must close what is under it.
    Open("ui/maptype");
    ASSERT_EQ(Page(), "MapType");
    MainMenu::MainMenu::Instance()->ShowLoginWindow();
    Frames(2);
    ASSERT_EQ(Page(), "SignIn");
    Key(KeyCode::Escape);
    ASSERT_EQ(Page(), "MapType");
    Key(KeyCode::Escape);
    EXPECT_EQ(Page(), "Main");
}

TEST_F(AccountMenuTest, TheLabelFollowsTheAccountAndLongNicknamesFitTheButton) {
    Open("ui");
    ASSERT_EQ(LabelText(), "Sign In");
    SignedIn("driftfox"); // as the automatic sign-in does, some frames after the menu opened
    Frames(2);
    EXPECT_EQ(LabelText(), "driftfox");
    EXPECT_EQ(Label()->fontSize, TypeSize::iconButton) << "a short nickname keeps the label's size";

    SignedIn("wwwwwwwwwwwwwwww"); // 16 of the widest letter
    Frames(2);
    platform::Text* label = Label();
    EXPECT_LE(label->preferredWidth(), 224 - 16) << label->text << " at " << label->fontSize;
    EXPECT_GE(label->fontSize, 26) << "never under the smallest label size";
    EXPECT_TRUE(label->text.starts_with("www"));

    MantoAccount::LogOut();
    Frames(2);
    EXPECT_EQ(LabelText(), "Sign In");
}

TEST_F(AccountMenuTest, KeysOpenTheSmallMenuBesideTheButtonAndBackClosesIt) {
    Open("ui");
    SignedIn("driftfox"); // the sandbox starts signed out
    Frames(2);
    FocusAccountButton();
    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "AccountMenuItems");
    platform::GameObject* items = PageObject();
    EXPECT_TRUE(Shows(*items, "driftfox"));
    EXPECT_EQ(Focus(), "Button Account") << "the focus starts on the small menu's first item";
    Frames(30); // the panel's grow-in is over
    const LookRect panel = Look::RectOnSheet(static_cast<platform::RectTransform&>(items->transform()),
                                             static_cast<platform::RectTransform&>(
                                                 MainMenu::MainMenu::Instance()->canvas->gameObject().transform()));
    EXPECT_NEAR(panel.x, 848, 1) << "right of the account button";
    EXPECT_NEAR(panel.y + panel.h, 740 + 176, 1) << "level with its bottom edge";
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focus(), "Button Sign out");
    Key(KeyCode::Escape);
    EXPECT_EQ(Page(), "Main");
    EXPECT_EQ(Focus(), "Button Account") << "the player is back where the menu opened";

    Key(KeyCode::Return); // a second press opens it again
    EXPECT_EQ(Page(), "AccountMenuItems");
    Key(KeyCode::Return); // "Account": the account window in place of the small menu
    EXPECT_EQ(Page(), "Account");
    MainMenu::MainMenu* menu = MainMenu::MainMenu::Instance();
    EXPECT_EQ(menu->windowsController->FindInstance(Common::Account::AccountMenu::ItemsTemplate())->IsOpen(), false);
}

TEST_F(AccountMenuTest, ClicksOpenTheSmallMenuTheScrimClosesItAndSignOutSignsOut) {
    Open("ui");
    SignedIn("driftfox"); // the sandbox starts signed out
    Frames(2);
    Click(buttonX, buttonY);
    ASSERT_EQ(Page(), "AccountMenuItems");
    Click(buttonX, buttonY); // over the button again: the scrim in front of it closes the menu
    EXPECT_EQ(Page(), "Main");
    Click(buttonX, buttonY);
    ASSERT_EQ(Page(), "AccountMenuItems");
    Click(signOutX, signOutY);
    EXPECT_FALSE(MantoAccount::isSignedIn);
    EXPECT_EQ(Page(), "Main");
    EXPECT_EQ(LabelText(), "Sign In");
    Click(buttonX, buttonY);
    EXPECT_NE(Common::Account::AccountHelper::Stack(), nullptr) << "signed out, the button signs in";
}

} // namespace
} // namespace sandboxtest
