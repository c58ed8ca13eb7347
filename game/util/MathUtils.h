// MathUtils: small integer arithmetic.
#pragma once

namespace MyUtils {

struct MathUtils {
    /// The smaller integer.
    static constexpr int Min(int a, int b) { return b < a ? b : a; }
};

} // namespace MyUtils
