// Main: screen to reference-canvas positions.
#include "game/ui/Main.h"

#include "game/util/ScreenUtils.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

#include <algorithm>

// Turns a pixel position into an offset from the canvas centre. The main camera, or the screen
// size when there is no camera, first brings it to viewport units, where 0.5 is the middle.
platform::Vector3 Main::ScreenToCanvasPosition(platform::Vector2 position) {
    const float r = MyUtils::ScreenUtils::RatioAs16x9(); // always above 0
    platform::Vector2 viewport{0.5f, 0.5f};              // a screen without area: its centre
    if (const platform::Camera* camera = platform::Camera::main()) {
        const platform::Vector3 v = camera->ScreenToViewportPoint({position.x, position.y, 0});
        viewport = {v.x, v.y};
    } else if (platform::Screen::width > 0 && platform::Screen::height > 0) {
        viewport = {position.x / static_cast<float>(platform::Screen::width),
                    position.y / static_cast<float>(platform::Screen::height)};
    }
    // With r = 0.75 the viewport corner (1, 1) gives x = 0.5 x 1920 = 960 and y = 0.5 x 1080 /
    // 0.75 = 720.
    return {std::max(r, 1.0f) * (viewport.x - 0.5f) * canvasWidth,
            (viewport.y - 0.5f) * canvasHeight / std::min(r, 1.0f), 0.0f};
}
