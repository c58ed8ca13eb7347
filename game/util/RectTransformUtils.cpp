// RectTransformUtils: anchor presets.
#include "game/util/RectTransformUtils.h"

#include "platform/core/GameObject.h" // before any Transform header: it completes the object model
#include "platform/ui/RectTransform.h"

namespace MyUtils {

void RectTransformUtils::SetAnchorPresents(platform::RectTransform& rect,
                                           RectTransform::AnchorPresents anchorPresents) {
    const int value = static_cast<int>(anchorPresents);
    const platform::Vector2 point{static_cast<float>(value & 3) * 0.5f,
                                  static_cast<float>((value >> 2) & 3) * 0.5f};
    rect.SetAnchors(point, point);
    rect.SetPivot(point);
}

} // namespace MyUtils
