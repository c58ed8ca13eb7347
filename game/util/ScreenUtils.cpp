// ScreenUtils: screen-ratio corrections.
#include "game/util/ScreenUtils.h"

#include "platform/core/Screen.h"

namespace MyUtils {

float ScreenUtils::RatioAs16x9() {
    const float aspect =
        static_cast<float>(platform::Screen::width) / static_cast<float>(platform::Screen::height);
    return aspect / referenceAspect;
}

float ScreenUtils::GetViewportRatioMargin(float x) {
    const float r = RatioAs16x9();
    if (r <= 1.0f) return x;
    const float a = (r - 1.0f) / r;
    return (1.0f - a) * x + a * 0.5f;
}

} // namespace MyUtils
