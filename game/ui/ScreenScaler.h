// ScreenScaler: on a canvas with a CanvasScaler, makes screens narrower than 16:9 match the reference
// width (so nothing is cut at the sides); other screens keep the authored match.
#pragma once

#include "platform/core/Component.h"

class ScreenScaler : public platform::Component {
protected:
    /// Acts once, when created.
    void Awake() override;
};
