// LookScreens: the larger pieces every menu screen shares, built in the game's look: the header (back
// button, breadcrumb, title, medal counter), the blocker layer behind popups, the toast and the content
// of the confirmation dialog.
#pragma once

#include "game/ui/look/Look.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

class ConfirmDialog;
class Toast;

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

    /// The scene's toast at the top centre (y 48) of `sheet`: one line, 88 high, a check icon and the text;
    /// invisible until a message is shown; each message slides in over 0.2 s.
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
