// AccountMenu: the account button of the main window and its small menu.
#include "game/menu/AccountMenu.h"

#include "game/menu/MainMenu.h"
#include "game/online/account/MantoAccount.h"
#include "game/ui/WindowsController.h"
#include "game/ui/look/LookScreens.h"
#include "game/ui/look/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Common::Account {

namespace {

// The small menu: a 520 x 440 panel whose bottom-left corner stands 32 units right of the account button
// (592, 740, 224, 176), level with the button's bottom edge.
constexpr LookRect itemsPanel{848, 476, 520, 440};
constexpr float itemsPadding = 48;
constexpr int smallestLabel = 26;

/// Makes `label` fit `width`: two units smaller at a time down to the smallest label size, then cut short
/// with "..". Nicknames are ASCII (the sign-up filters them), so cutting bytes cuts characters.
void FitLabel(platform::Text& label, const std::string& value, int size, float width) {
    // Size 32 is tried as 32, 30, 28 and 26 before any letter goes. An odd size would pass 26 and
    // stop at 25, as the test comes before the step.
    label.fontSize = size;
    label.text = value;
    while (label.preferredWidth() > width && label.fontSize > smallestLabel)
        label.fontSize -= 2;
    std::string cut = value;
    // The first pass drops a letter before adding the dots, so "Alexander" becomes "Alexande..".
    // Cutting works on `cut`, not on the shown text, or the dots would be cut instead of letters.
    // When `cut` runs empty the loop ends with ".." shown, even if that is still too wide.
    while (label.preferredWidth() > width && !cut.empty()) {
        cut.pop_back();
        label.text = cut + "..";
    }
}

::MainMenu::MainMenu* Menu() {
    return ::MainMenu::MainMenu::Instance();
}

void BuildItems(platform::GameObject& root) {
    AccountMenuItems& items = root.AddComponent<AccountMenuItems>();
    // The offset below is measured from the sheet's centre (960, 540): x is 848 + 260 - 960 = 148,
    // and y is -(476 + 220 - 540) = -156, negated because the rectangle counts downwards.
    LookScreens::PopupPanel(root, itemsPanel.w, itemsPanel.h);
    // PopupPanel centres the panel on the sheet; it opens beside the button instead.
    static_cast<platform::RectTransform&>(root.transform())
        .SetAnchoredPosition({itemsPanel.x + itemsPanel.w / 2 - 960, -(itemsPanel.y + itemsPanel.h / 2 - 540)});
    platform::Transform& t = root.transform();
    const float inner = itemsPanel.w - 2 * itemsPadding;
    Look::Label(t, {itemsPadding, 36, inner, 32}, "Signed in as");
    TextStyle name = TextStyle::Heading();
    items.nick = &Look::Text(t, {itemsPadding, 72, inner, 64}, "", name);
    // The nickname is read once, while the menu is built.
    FitLabel(*items.nick, ::MantoAccount::nick, name.size, inner);
    AccountMenuItems* w = &items;
    Look::Button(t, {itemsPadding, 160, inner, 112}, "Account", Look::ButtonStyle::Primary, [w] { w->OpenAccount(); },
                 {Icon::User, false, TypeSize::dialogButton});
    Look::Button(t, {itemsPadding, 288, inner, 112}, "Sign out", Look::ButtonStyle::Secondary, [w] { w->LogOut(); },
                 {Icon::Close, false, TypeSize::dialogButton});
}

platform::GameObject& MakeItemsUi(std::string name, platform::Transform* parent) {
    return platform::GameObject::Create<platform::RectTransform>(std::move(name), parent);
}

} // namespace

// The prefab is a function-local static, so OnClick passes the same object to FindInstance and to
// Create and can recognise the menu it opened.
const platform::Prefab& AccountMenu::ItemsTemplate() {
    static const platform::Prefab prefab("AccountMenuItems", BuildItems, &MakeItemsUi);
    return prefab;
}

void AccountMenu::UpdateMenu() {
    // The shown state is stored before the label is looked up, so a missing label does not make
    // Update call this again on each frame.
    shown = true;
    shownSignedIn = ::MantoAccount::isSignedIn;
    shownNick = ::MantoAccount::nick;
    platform::Text* label = text.get();
    if (!label) return;
    const int size = TypeSize::iconButton;
    // A signed-in account with an empty nickname falls back to the sign-in label, so the button is
    // not left blank.
    if (shownSignedIn && !shownNick.empty())
        FitLabel(*label, shownNick, size, labelWidth);
    else
        FitLabel(*label, signInLabel, size, labelWidth);
}

void AccountMenu::TryUpdateMenu(WindowsController& stack) {
    // The search climbs from the top window through its owners and stops at the first main screen,
    // so it also works with other windows open above it.
    for (::Window* w = stack.LastWindow(); w; w = w->Owner())
        if (auto* main = dynamic_cast<::MainMenu::MainScreen*>(w)) {
            if (AccountMenu* menu = main->accountMenu.get()) menu->UpdateMenu();
            return;
        }
}

void AccountMenu::Update() {
    if (!shown || shownSignedIn != ::MantoAccount::isSignedIn || shownNick != ::MantoAccount::nick) UpdateMenu();
}

void AccountMenu::OnClick() {
    ::MainMenu::MainMenu* menu = Menu();
    if (!menu || !menu->windowsController) return;
    WindowsController& stack = *menu->windowsController;
    // The open menu is looked for before the account is checked, so a second press closes it
    // whatever the sign-in state is by then.
    if (::Window* open = stack.FindInstance(ItemsTemplate()); open && open->IsOpen()) {
        stack.Close(*open);
        return;
    }
    UpdateMenu();
    if (::MantoAccount::isSignedIn)
        stack.Create(ItemsTemplate());
    else
        menu->ShowLoginWindow();
}

void AccountMenuItems::OpenAccount() {
    ::MainMenu::MainMenu* menu = Menu();
    // The small menu closes first, so the account window does not open on top of it.
    Quit();
    if (menu) menu->ShowAccountWindow(false);
}

void AccountMenuItems::LogOut() {
    ::MantoAccount::LogOut();
    // The stack is fetched before Quit because it is asked of this window; afterwards just the
    // local pointer is used.
    WindowsController* stack = GetWindowsController();
    Quit();
    if (stack) AccountMenu::TryUpdateMenu(*stack);
}

} // namespace Common::Account
