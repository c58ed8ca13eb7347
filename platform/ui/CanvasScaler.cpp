// CanvasScaler: the canvas scale factor from the screen size.
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace platform {

float CanvasScaler::ScaleWithScreenSize(Vector2 screenSize, Vector2 referenceResolution, float match) {
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    match = std::clamp(match, 0.0f, 1.0f);
    // Blending in log space makes a screen twice as wide and half as tall come out at 1 for match 0.5.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return ScaleWithScreenSize(screenSize, referenceResolution, matchWidthOrHeight);
}

} // namespace platform
