// Touch: one finger on the screen as the game sees it in one frame.
#pragma once

#include "platform/math/Vector2.h"

namespace platform {

/// Where a touch is in its life, as seen by one frame.
enum class TouchPhase {
    Began,      ///< first frame of the touch (its delta is zero)
    Moved,      ///< the finger moved since the previous frame
    Stationary, ///< the finger stayed where it was since the previous frame
    Ended,      ///< the finger was lifted; reported in exactly one frame, then the touch is gone
    Canceled    ///< the system took the touch away (focus lost); reported once like Ended
};

struct Touch {
    int fingerId = 0;      ///< small and stable for the touch's whole life; freed ids are reused
    Vector2 position;      ///< pixels, origin at the bottom-left of the screen, y up
    Vector2 deltaPosition; ///< pixels moved since the previous frame (zero in the Began frame)
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1; ///< 2 for the second of two quick taps at the same place, and so on
};

} // namespace platform
