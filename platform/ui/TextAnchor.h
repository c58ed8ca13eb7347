// TextAnchor: the nine places a text (or a layout group's children) can sit in a rectangle.
#pragma once

namespace platform {

/// Row-major from the top-left: value % 3 is the column (left, centre, right), value / 3 the row (upper,
/// middle, lower). Layout code relies on that numbering.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0, 0.5 or 1: how far along x the anchor sits (0 = left).
constexpr float AnchorX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
/// 0, 0.5 or 1: how far DOWN the anchor sits (0 = top).
constexpr float AnchorDown(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

} // namespace platform
