// Cursor: shows and hides the system's mouse pointer over the window.
#pragma once

namespace platform {

class Cursor {
public:
    /// Whether the pointer is shown. Kept even without a window (applied when SDL video is up).
    static bool visible();
    static void SetVisible(bool value);
};

} // namespace platform
