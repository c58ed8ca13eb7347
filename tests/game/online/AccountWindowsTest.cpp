// The sign-in windows against the real service: a sign-up with bad fields sends nothing and says why
// under each field; a good one signs the player in and ends the flow once; the next flow is filled from
// the saved sign-in; a wrong password leaves the form as it was under the service's message.
#include "game/menu/AccountWindows.h"
#include "game/online/account/MantoAccount.h"
#include "game/ui/Toast.h"
#include "game/ui/WindowsController.h"
#include "game/ui/look/LookScreens.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/online/OnlineFixture.h"

namespace onlinetest {
namespace {

using Common::Account::AccountHelper;
using Common::Account::InputFieldHolder;

// Adds to the online fixture what the account windows need on screen: a canvas with its blocker
// and toast box, and an owner object to begin a flow on.
class AccountWindowsTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before the rest is built.
        if (IsSkipped()) return;
        ASSERT_TRUE(platform::Font::LoadDefaults().ok());
        canvas = &platform::GameObject::Create<platform::RectTransform>("Canvas").transform();
        LookScreens::Blocker(*canvas);
        LookScreens::ToastBox(*canvas);
        owner = &platform::GameObject::Create("Owner");
    }
    void TearDown() override {
        // A test stopped by a failed ASSERT leaves its flow open, so the windows are closed here,
        // before the base TearDown resets the main loop. A flow that ended by itself has no stack,
        // and an empty stack has no last window to close.
        if (WindowsController* stack = AccountHelper::Stack(); stack && !stack->IsEmpty())
            AccountHelper::CloseMantoAccountWindow(*stack->LastWindow());
        OnlineFixture::TearDown();
    }

    void Begin() {
        // The count is not reset between flows, so a test that begins two flows expects 1 after
        // the first and 2 after the second.
        AccountHelper::Begin(*owner, *canvas, [this] { ++closed; });
        platform::MainLoop::RunFrame();
    }
    // Gives null when no flow is open, when the stack has no last window, and when the last window
    // is of another type. A non-null result therefore also tells which window is on top.
    template <class W> W* Top() {
        WindowsController* stack = AccountHelper::Stack();
        return stack && stack->LastWindow() ? dynamic_cast<W*>(stack->LastWindow()) : nullptr;
    }
    // A missing holder or label gives "?", which keeps it apart from a label that is there with an
    // empty text.
    static std::string Message(const platform::Ref<InputFieldHolder>& holder) {
        return holder && holder->messageText ? holder->messageText->text : "?";
    }
    // No toast and a toast without text both give an empty string, so a wait for a non-empty text
    // goes on through either.
    static std::string ToastText() {
        Toast* toast = Toast::Main();
        return toast && toast->text ? toast->text->text : "";
    }

    platform::Transform* canvas = nullptr;
    platform::GameObject* owner = nullptr;
    int closed = 0;
};

TEST_F(AccountWindowsTest, SignUpChecksTheFieldsThenSignsInAndEndsTheFlowOnce) {
    Begin();
    auto* signIn = Top<Common::Account::SignInWindow>();
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->email->Text(), "") << "nothing saved yet";
    signIn->OpenSignUpWindow();
    platform::MainLoop::RunFrame();
    auto* signUp = Top<Common::Account::SignUpWindow>();
    ASSERT_NE(signUp, nullptr);

    // One press with three faults: no at sign, a month 13 with a day 40 in an otherwise proper ISO
    // form, and two different passwords. Each must show its own message, so the checks may not
    // stop at the first failure.
    signUp->nick->SetText("Drifter");
    signUp->email->SetText("not an address");
    signUp->birthDate->SetText("1990-13-40");
    signUp->password->SetText("secret1");
    signUp->confirmPassword->SetText("secret2");
    signUp->SignUp();
    platform::MainLoop::RunFrame();
    EXPECT_EQ(Message(signUp->email), "Incorrect email format");
    EXPECT_EQ(Message(signUp->birthDate), "Incorrect birth date format");
    EXPECT_NE(Message(signUp->confirmPassword), "");
    EXPECT_EQ(Top<Common::Account::SignUpWindow>(), signUp) << "nothing was sent: no loading window";

    // Only the faulty fields are set again; the nick and the first password must still be in the
    // form from the refused press.
    signUp->email->SetText("drifter@example.com");
    signUp->birthDate->SetText("1990-12-31");
    signUp->confirmPassword->SetText("secret1");
    signUp->SignUp();
    platform::MainLoop::RunFrame();
    // This has to be looked at before the wait below, because the end of the flow disposes the
    // stack and Top then gives null.
    EXPECT_NE(Top<Common::Account::LoadingWindow>(), nullptr) << "the loading window over the form";
    // Once this holds the windows are closed, so signIn and signUp may not be used again until
    // they are fetched from a new flow.
    ASSERT_TRUE(RunUntil([this] { return closed > 0; }));
    EXPECT_TRUE(MantoAccount::isSignedIn);
    EXPECT_EQ(MantoAccount::nick, "Drifter");
    EXPECT_EQ(AccountHelper::Stack(), nullptr) << "both windows closed, the stack disposed";
    // The wait above stops at the first call, so a few more frames give a second, unwanted call
    // the chance to show.
    for (int i = 0; i < 5; ++i)
        platform::MainLoop::RunFrame();
    EXPECT_EQ(closed, 1);

    // The next flow opens on the saved sign-in; a wrong password leaves it open under the service's word.
    MantoAccount::isSignedIn = false; // a new start before the saved sign-in has gone out
    Begin();
    signIn = Top<Common::Account::SignInWindow>();
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->email->Text(), "drifter@example.com");
    // This password was typed only into the sign-up form, so signing up must have saved it too.
    EXPECT_EQ(signIn->password->Text(), "secret1");
    signIn->password->SetText("wrong");
    signIn->SignIn();
    // The form can be on top before the reply has come, so the toast's text is waited for as well.
    // Both together mean the refusal has arrived and nothing covers the form.
    ASSERT_TRUE(RunUntil([this] { return Top<Common::Account::SignInWindow>() && !ToastText().empty(); }));
    EXPECT_FALSE(MantoAccount::isSignedIn);
    EXPECT_EQ(signIn->email->Text(), "drifter@example.com") << "the form stays as it was";
    EXPECT_EQ(closed, 1);

    signIn->password->SetText("secret1");
    signIn->SignIn();
    // The first flow left the count at 1 and the refused password did not raise it, so 2 means
    // this flow has ended.
    ASSERT_TRUE(RunUntil([this] { return closed == 2; }));
    EXPECT_TRUE(MantoAccount::isSignedIn);
}

// 0.025 is 2.5 percent and goes down to the even 2, while 0.035 is 3.5 percent and goes up to the
// even 4. Rounding halves up would give 3 for the first.
TEST(AccountLoadingText, ProgressAsAWholePercentHalvesToEven) {
    EXPECT_EQ(Common::Account::LoadingWindow::StatusText(0.5f), "Loading 50%");
    EXPECT_EQ(Common::Account::LoadingWindow::StatusText(0.025f), "Loading 2%");
    EXPECT_EQ(Common::Account::LoadingWindow::StatusText(0.035f), "Loading 4%");
}

} // namespace
} // namespace onlinetest
