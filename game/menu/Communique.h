// MainMenu::Communique: the menu's message window.
#pragma once

#include "game/menu/MenuWindow.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform {
class Text;
}

namespace MainMenu {

class Communique : public Window {
public:
    /// Set when the window is built.
    platform::Ref<platform::Text> text;

    void SetMessage(const std::string& message);
};

} // namespace MainMenu
