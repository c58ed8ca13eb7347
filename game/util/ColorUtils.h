// ColorUtils: a colour with another alpha (fades of ghosts, summaries and tiles).
#pragma once

#include "platform/math/Color.h"

namespace MyUtils {

struct ColorUtils {
    /// `color` with its alpha replaced by `value` (0 transparent .. 1 opaque).
    static constexpr platform::Color SetAlfa(platform::Color color, float value) {
        color.a = value;
        return color;
    }
};

} // namespace MyUtils
