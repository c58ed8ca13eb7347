// FloatUtils: the sign of a float with 0 as its own sign (input axes and steering read it).
#pragma once

namespace MyUtils {

struct FloatUtils {
    /// 0 for exactly 0 (-0.0 included), -1 below 0, +1 otherwise (NaN included).
    static constexpr int ToSign(float value) { return value == 0.0f ? 0 : value < 0.0f ? -1 : 1; }
};

} // namespace MyUtils
