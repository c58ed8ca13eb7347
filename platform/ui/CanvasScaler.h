// CanvasScaler: how many pixels a canvas unit takes, from the screen size and a reference resolution.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

/// On the same GameObject as a root Canvas. With ScaleWithScreenSize the factor blends between
/// width / reference width (matchWidthOrHeight 0) and height / reference height (1) in log space:
/// factor = 2^lerp(log2(w / refW), log2(h / refH), match). So a 1280x720 screen against 1920x1080 gives 2/3
/// whatever the match, and 1024x768 gives 0.5333 (match 0), 0.7111 (match 1) or 0.6159 (match 0.5).
class CanvasScaler : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,   ///< `scaleFactor` as set
        ScaleWithScreenSize, ///< from the screen and `referenceResolution`
    };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    /// 0 matches the width, 1 the height, between blends (clamped to 0..1).
    float matchWidthOrHeight = 0;
    /// The factor used by ConstantPixelSize.
    float scaleFactor = 1;

    /// The factor for a screen of `screenSize` pixels (> 0 each; a zero size gives 1).
    float ComputeScaleFactor(Vector2 screenSize) const;
    static float ScaleWithScreenSize(Vector2 screenSize, Vector2 referenceResolution, float match);
};

} // namespace platform
