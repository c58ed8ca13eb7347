// ScreenUtils: corrections for layouts made for a 16:9 screen, read from the main camera's aspect ratio.
#pragma once

namespace MyUtils {

struct ScreenUtils {
    /// The reference layout's aspect ratio, 16:9, as the game rounds it.
    static constexpr float referenceAspect = 1.777778f;

    /// The main camera's aspect ratio (the screen's width over its height when the scene has no camera
    /// yet); 16:9 while the screen has no area, so callers never divide by zero.
    static float Aspect();
    /// Aspect() divided by 16:9: below 1 on narrower screens (4:3 gives 0.75), above 1 on wider ones
    /// (2:1 gives 1.125); always above 0.
    static float RatioAs16x9();
    /// A horizontal viewport coordinate (0 left edge, 1 right edge) of a 16:9 layout, squeezed towards the
    /// centre on wider screens so that the layout keeps its 16:9 width; unchanged when the ratio is at
    /// most 1.
    static float GetViewportRatioMargin(float x);
};

} // namespace MyUtils
