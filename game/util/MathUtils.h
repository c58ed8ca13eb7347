// MathUtils: small integer arithmetic.
#pragma once

#include <cstdint>
#include <limits>

namespace MyUtils {

struct MathUtils {
    /// The smaller integer.
    static constexpr int Min(int a, int b) { return b < a ? b : a; }
    /// a + b, held at the int range instead of wrapping around it.
    static constexpr int SaturatingAdd(int a, int b) {
        const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
        if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(sum);
    }
};

} // namespace MyUtils
