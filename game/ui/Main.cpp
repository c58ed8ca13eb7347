// Main: screen to reference-canvas positions.
#include "game/ui/Main.h"

#include "game/util/ScreenUtils.h"
#include "platform/core/Screen.h"

#include <algorithm>

platform::Vector3 Main::ScreenToCanvasPosition(platform::Vector2 position) {
    const float r = MyUtils::ScreenUtils::RatioAs16x9();
    // The main camera covers the whole screen: its viewport is the screen scaled to 0..1.
    const platform::Vector2 viewport{position.x / static_cast<float>(platform::Screen::width),
                                     position.y / static_cast<float>(platform::Screen::height)};
    return {std::max(r, 1.0f) * (viewport.x - 0.5f) * canvasWidth,
            (viewport.y - 0.5f) * canvasHeight / std::min(r, 1.0f), 0.0f};
}
