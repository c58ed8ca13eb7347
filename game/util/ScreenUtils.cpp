// ScreenUtils: screen-ratio corrections.
#include "game/util/ScreenUtils.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace MyUtils {

float ScreenUtils::Aspect() {
    float aspect = 0;
    if (const platform::Camera* camera = platform::Camera::main()) {
        if (camera->pixelWidth() > 0 && camera->pixelHeight() > 0) aspect = camera->aspect();
    } else if (platform::Screen::width > 0 && platform::Screen::height > 0) {
        aspect = static_cast<float>(platform::Screen::width) / static_cast<float>(platform::Screen::height);
    }
    // A window with no area yet (minimised, or not shown) has no shape to correct for: it counts as 16:9.
    if (!(aspect > 0) || !std::isfinite(aspect)) return referenceAspect;
    return aspect;
}

float ScreenUtils::RatioAs16x9() {
    return Aspect() / referenceAspect;
}

float ScreenUtils::GetViewportRatioMargin(float x) {
    const float r = RatioAs16x9();
    if (r <= 1.0f) return x;
    const float a = (r - 1.0f) / r;
    return (1.0f - a) * x + a * 0.5f;
}

} // namespace MyUtils
