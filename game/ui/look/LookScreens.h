// LookScreens: the larger pieces every menu screen shares, built in the game's look: the header (back
// button, breadcrumb, title, medal counter), the blocker layer behind popups, the toast and the content
// of the confirmation dialog.
#pragma once

#include "game/ui/Toast.h"
#include "game/ui/look/Look.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

class ConfirmDialog;

class LookScreens {
public:
    struct HeaderParts {
        Look::ButtonParts back;
        platform::Text* breadcrumb = nullptr; ///< null without one
        platform::Text* title = nullptr;
        platform::GameObject* counter = nullptr;
    };
    /// The header of a menu screen on a 1920 x 1080 window: back (48,36,104,104), breadcrumb (184,42),
    /// title (184,70) (centred on the back button without a breadcrumb), the medal counter right-aligned
    /// to 1760 at y 60 when `counts` are given (P G S B).
    static HeaderParts Header(platform::Transform& window, std::string_view breadcrumb,
                              std::string_view title, std::function<void()> onBack,
                              const std::optional<std::array<int, 4>>& counts = {});

    /// The full-screen blocker layer under `canvas`: the modal scrim (#04070F at 62 %, faded in over 0.2 s)
    /// that stops pointers,
    /// the BlockerWindow (hidden until a popup opens) and a tap on the scrim outside the popup closing a
    /// cancellable popup.
    static platform::GameObject& Blocker(platform::Transform& canvas);

    /// The toast's box: 88 high, at least 600 wide; the icon at x 40, the text from x 100 and 40 of room
    /// after it.
    static constexpr float toastMinWidth = 600, toastHeight = 88, toastTextLeft = 100, toastPadding = 40;
    static constexpr int toastTextSize = 40;
    /// The icon and its colour that tell a toast's kind: an exclamation mark in the accent for errors, a
    /// check in the highlight cyan for success, an i in the secondary text colour for information.
    struct ToastLook {
        Icon icon;
        platform::Color color;
    };
    static ToastLook ToastKindLook(Toast::Kind kind);
    /// The scene's toast at the top centre (y 48) of `sheet`: one line, 88 high, the kind's icon and the
    /// text; each message sizes the box to its text (at least 600 wide) centred on the sheet. Invisible
    /// until a message is shown; each message slides in over 0.2 s.
    static Toast& ToastBox(platform::Transform& sheet);

    /// Builds a popup's panel on the popup's root object: the root becomes a `width` x `height` panel
    /// centred on its parent (it takes pointer hits, so a tap on it never reaches the scrim) that grows and
    /// fades in whenever it is shown.
    static void PopupPanel(platform::GameObject& root, float width, float height);

    /// The confirmation dialog's content on its root (920 x 480): the icon disc, the title, the body and
    /// the two 380 x 112 buttons wired to OnCancel ("No" by default) and OnConfirm.
    static void ConfirmContent(ConfirmDialog& dialog, Icon icon, std::string_view cancelLabel = "No",
                               std::string_view confirmLabel = "Yes");
};
