// AccountMenu: the main window's account button and its small menu. The button's label is the player's
// nickname when signed in, else "Sign In"; pressed while signed in it opens the small menu next to it
// (the nickname, "Account" and "Sign out"), pressed while signed out it starts the sign-in flow. The label
// follows the account whatever changed it (the automatic sign-in, the sign-in flow, the account window).
#pragma once

#include "game/menu/MenuScreens.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

class WindowsController;

namespace platform {
class Prefab;
class Text;
} // namespace platform

namespace Common::Account {

class AccountMenu : public platform::Component {
public:
    /// The button's label; set when the button is built.
    platform::Ref<platform::Text> text;
    /// The width the label may fill (the button's inner width).
    float labelWidth = 208;

    /// The label of a signed-out player.
    static constexpr const char* signInLabel = "Sign In";

    /// The label from the account now: the nickname (made smaller, and cut short if it must, to fit the
    /// button) or "Sign In".
    void UpdateMenu();
    /// UpdateMenu of the account button on the main window of `stack`; nothing when there is none.
    static void TryUpdateMenu(WindowsController& stack);
    /// The button: the small menu when signed in, else the sign-in flow. While the small menu is open it
    /// closes it instead (the second press opens it again).
    void OnClick();

    void Start() override { UpdateMenu(); }
    /// Refreshes the label when the account changed since it was last shown.
    void Update() override;

    /// The small menu's template.
    static const platform::Prefab& ItemsTemplate();

private:
    bool shownSignedIn = false;
    std::string shownNick;
    bool shown = false;
};

/// The small menu over the menu's stack: the nickname, "Account" and "Sign out".
class AccountMenuItems : public ::MainMenu::Popup {
public:
    platform::Ref<platform::Text> nick;
    /// Opens the account window in place of the small menu.
    void OpenAccount();
    /// Signs the player out, closes the small menu and refreshes the button.
    void LogOut();
};

} // namespace Common::Account
