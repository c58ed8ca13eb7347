// ScreenScaler: the narrow-screen rule.
#include "game/ui/ScreenScaler.h"

#include "game/util/ScreenUtils.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasScaler.h"

// Below a ratio of 1 the match becomes 0, which makes CanvasScaler scale by width alone.
void ScreenScaler::Awake() {
    if (MyUtils::ScreenUtils::RatioAs16x9() >= 1.0f) return;
    if (auto* scaler = GetComponent<platform::CanvasScaler>()) scaler->matchWidthOrHeight = 0.0f;
}
