// RectTransformUtils: anchor presets for UI rectangles (the race HUD places its panels with them).
#pragma once

namespace platform {
class RectTransform;
}

namespace MyUtils {

namespace RectTransform {
/// A horizontal index in bits 0-1 and a vertical index in bits 2-3 (0 left or bottom, 1 centre, 2 right
/// or top).
enum class AnchorPresents : int {
    LeftTop = 8,
    CenterTop = 9,
};
} // namespace RectTransform

struct RectTransformUtils {
    /// Minimum anchor, maximum anchor and pivot all become (h x 0.5, v x 0.5): LeftTop gives (0, 1),
    /// CenterTop (0.5, 1).
    static void SetAnchorPresents(platform::RectTransform& rect,
                                  RectTransform::AnchorPresents anchorPresents);
};

} // namespace MyUtils
