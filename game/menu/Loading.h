// MainMenu::Loading: the connection progress window of web requests started from the menu.
#pragma once

#include "game/menu/MenuWindow.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform {
class Text;
}

namespace MainMenu {

class Loading : public Window {
public:
    /// Set when the window is built.
    platform::Ref<platform::Text> text;

    /// "Loading... " and the progress (0..1) as a whole percentage, halves to even: 0.45 reads
    /// "Loading... 45%".
    void UpdateStatus(float progress);
    static std::string StatusText(float progress);
};

} // namespace MainMenu
