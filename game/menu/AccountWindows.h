// AccountWindows: signing in, signing up and resetting a password, on a window stack of their own over
// the menu, with the loading window of each request and a message under every field; and the menu's
// account window (nickname, level and bar).
#pragma once

#include "game/menu/MenuScreens.h"
#include "game/online/web/IConnectionController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

class WindowsController;

namespace platform {
class Image;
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

/// The account window of the menu: nickname, level and the bar to the next level.
class Account : public Popup {
public:
    platform::Ref<platform::Text> accountName, accountLevel;
    platform::Ref<platform::Image> expBar;
    void ShowAccount(bool mapEnd, int exp);
    void Logout();
    void Continue() { Quit(); }

    static const platform::Prefab& Template();
};

} // namespace MainMenu
