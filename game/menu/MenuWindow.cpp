// Communique and Loading: the two plain text windows of the menu.
#include "game/menu/Communique.h"
#include "game/menu/Loading.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace MainMenu {

void Communique::SetMessage(const std::string& message) {
    if (text) text->text = message;
}

std::string Loading::StatusText(float progress) {
    return "Loading... " + std::to_string(long(std::nearbyint(progress * 100.0f))) + "%";
}

void Loading::UpdateStatus(float progress) {
    if (text) text->text = StatusText(progress);
}

} // namespace MainMenu
