// Screen: the size of the drawable surface in pixels, set by the window (headless: 1280x720). Input
// and UI read it to map touches and lay out canvases.
#pragma once

namespace platform {

struct Screen {
    static inline int width = 1280; ///< drawable width in pixels
    static inline int height = 720; ///< drawable height in pixels
    static inline float dpi = 96;   ///< dots per inch of the display (96 when unknown)
    static inline bool fullScreen = false;

    /// Back to the headless defaults.
    static void Reset() {
        width = 1280;
        height = 720;
        dpi = 96;
        fullScreen = false;
    }
};

} // namespace platform
