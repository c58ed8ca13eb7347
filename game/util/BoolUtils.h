// BoolUtils: a bool as a number or a sign.
#pragma once

namespace MyUtils {

struct BoolUtils {
    /// 1 for true, 0 for false.
    static constexpr int ToInt(bool value) { return value ? 1 : 0; }
    /// +1 for true, -1 for false.
    static constexpr int ToSign(bool value) { return value ? 1 : -1; }
};

} // namespace MyUtils
