// GenericUtils: stepping through a list with wrap-around (the garage's previous/next buttons).
#pragma once

#include <cassert>
#include <ranges>

namespace MyUtils {

struct GenericUtils {
    /// index + step, except that a result below 0 becomes the last index and one at or beyond the
    /// list's length becomes 0. Meant for steps of -1 and +1 over a non-empty list.
    static constexpr int AdjustId(int count, int index, int step) {
        assert(count > 0);
        const int next = index + step;
        if (next < 0) return count - 1;
        if (next >= count) return 0;
        return next;
    }
    template <std::ranges::sized_range List>
    static constexpr int AdjustId(const List& list, int index, int step) {
        return AdjustId(static_cast<int>(std::ranges::size(list)), index, step);
    }
};

} // namespace MyUtils
