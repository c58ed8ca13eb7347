// Cursor: the system pointer shown or hidden through SDL.
#include "platform/ui/Cursor.h"

#include <SDL.h>

namespace platform {

namespace {
bool shown = true;
}

bool Cursor::visible() {
    return shown;
}

void Cursor::SetVisible(bool value) {
    shown = value;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(value ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace platform
