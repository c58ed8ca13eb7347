// AccountWindows: signing in, signing up and resetting a password, on a window stack of their own over
// the menu, with the loading window of each request and a message under every field; and the menu's
// account window (nickname, level and bar) in its menu and race-end forms.
#pragma once

#include "game/menu/MenuScreens.h"
#include "game/online/web/IConnectionController.h"
#include "game/persistence/Award.h"
#include "game/persistence/Exp.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WindowsController;

namespace platform {
class GameObject;
class Image;
class Prefab;
class InputField;
class Text;
class Transform;
} // namespace platform

namespace Common::Account {

/// A field with the message shown under it.
class InputFieldHolder : public platform::Component {
public:
    std::string defaultMessage;
    platform::Ref<platform::InputField> inputField;
    platform::Ref<platform::Text> messageText;

    std::string Text() const;
    void SetText(const std::string& text);
    /// The message under the field, in red for an error, else in the label colour.
    void ShowMessage(const std::string& message, bool error);
    void ShowDefaultMessage() { ShowMessage(defaultMessage, false); }
    void OnEnable() override { ShowDefaultMessage(); }
};

/// The sign-in flow: its own stack, the loading window of each request and the flow's end.
class AccountHelper {
public:
    /// Makes the flow's stack over `container` and opens the sign-in window on it; `onClose` runs once
    /// when the flow ends.
    static void Begin(platform::Object& owner, platform::Transform& container, std::function<void()> onClose);
    /// The flow now open, or null.
    static WindowsController* Stack();
    /// A request's progress display: opens the loading window on the flow's stack.
    static platform::Ref<Server::Web::IConnectionController> OpenLoadingWindow();
    /// Closes the window and every window under it, disposes the stack and runs the close action.
    static void CloseMantoAccountWindow(::Window& window);
};

/// A window of the flow: a popup panel on the flow's stack.
class AccountWindow : public ::Window {
public:
    Attribute Attributes() const override { return Attribute::Popup; }
};

class SignInWindow : public AccountWindow {
public:
    platform::Ref<InputFieldHolder> email, password;
    void OpenSignUpWindow();
    void OpenResetPasswordWindow();
    void SignIn();
    void Quit();

protected:
    void OnCreate() override;
};

class SignUpWindow : public AccountWindow {
public:
    platform::Ref<InputFieldHolder> nick, email, birthDate, password, confirmPassword;
    void SignUp();
};

class ResetPasswordWindow : public AccountWindow {
public:
    platform::Ref<InputFieldHolder> email, birthDate, password, confirmPassword;
    void ResetPassword();
};

/// The progress of one request: a popup the back action does not close.
class LoadingWindow : public ::Window, public Server::Web::IConnectionController {
public:
    platform::Ref<platform::Text> text;
    Attribute Attributes() const override { return Attribute::Popup | Attribute::NonCancellable; }
    void CloseConnectionStatus() override;
    void ThrowConnectionError(const std::string& error) override;
    void UpdateConnectionStatus(float progress) override;
    /// "Loading 45%": the progress as a whole percentage, halves to even.
    static std::string StatusText(float progress);
};

} // namespace Common::Account

namespace MainMenu {

/// One award row of the account window: the award's line and "+150 EXP".
class AccountAwardRow : public platform::Component {
public:
    platform::Ref<platform::Text> text, value;
    platform::Ref<platform::Image> icon;
};

/// The account window: nickname, level and the bar to the next level. In the menu (opened from the main
/// window) with "Sign out" and "Continue"; at the end of a race, on the race's own stack, it plays the
/// race's awards back one by one into the bar and offers the section's online table.
class Account : public Window {
public:
    platform::Ref<platform::GameObject> gameContainer; ///< the race-end controls
    platform::Ref<platform::GameObject> menuContainer; ///< the menu's controls
    Exp exp{0};                                        ///< the experience being shown
    platform::Ref<platform::Image> expBar;             ///< its fill amount is the progress to the next level
    platform::Ref<platform::Text> accountLevel, accountName;
    platform::AudioClipPtr newLevelAudio;              ///< played on a level-up
    platform::Ref<platform::Transform> awardsContainer;
    const platform::Prefab* awardObject = nullptr; ///< one award row (an AccountAwardRow)
    bool loop = true;                              ///< the award animation may run
    const platform::Prefab* highscorePage = nullptr;
    platform::Ref<platform::GameObject> highscoreObject; ///< opens the table; hidden after a free ride
    /// The progress display the score table's requests use in a race; null takes the main menu's.
    platform::Ref<Common::Server::Web::IConnectionController> display;
    /// Shown at the end of a race (ShowAccount sets it from mapEnd).
    bool inRace = false;

    /// A popup over the blocker on a stack that has one (the menu's); on the race's own stack, a plain
    /// window.
    Attribute Attributes() const override;

    /// Fills the window: nickname, level and bar; the race-end or the menu controls; at the end of a race
    /// the award animation of Info::awards.
    void ShowAccount(bool mapEnd, Exp experience);
    /// Closes the window; at the end of a signed-in race that was not a free ride, also sends the
    /// section's record.
    void Continue();
    /// Replaces this window by the section's score table.
    void LoadHighscore();
    void Logout();
    /// Level text and bar from `exp`.
    void UpdateExp();
    void UpdateLevel(int level);
    /// The level-up: the level text pulses, the level-up sound plays once and the number is written.
    void SetNextLevel(int level);
    void UpdateExpBar(float progress);
    /// Closing in a race: the race's awards are dropped, the rows go, a running animation stops.
    void HideAccount();

    /// The award animation is running.
    bool Animating() const;
    /// The award rows now shown.
    int AwardRows() const;

    static const platform::Prefab& Template();
    /// The template of one award row.
    static const platform::Prefab& AwardTemplate();

protected:
    void OnClose() override;

private:
    static platform::Routine AwardAnimation(platform::Ref<Account> self, std::vector<Award> awards);
    void AddAwardRow(const Award& award, int index, int count);
    bool InRace() const;

    platform::Ref<platform::Component> animationOwner;
    platform::RoutineHandle animation;
};

} // namespace MainMenu
