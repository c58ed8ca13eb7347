// ArrayUtils: element-wise sums and concatenation of arrays.
#pragma once

#include <cassert>
#include <span>
#include <vector>

namespace MyUtils {

struct ArrayUtils {
    /// Adds a2[i] into a1[i] for every index of a1; a2 must be at least as long.
    template <class T, class U> static void SumValues(std::span<T> a1, std::span<const U> a2) {
        assert(a2.size() >= a1.size());
        for (std::size_t i = 0; i < a1.size(); ++i)
            a1[i] += static_cast<T>(a2[i]);
    }
    template <class T, class U> static void SumValues(std::vector<T>& a1, const std::vector<U>& a2) {
        SumValues(std::span<T>(a1), std::span<const U>(a2));
    }
    /// A new array: `array` followed by `items`.
    template <class T> static std::vector<T> AddRange(std::span<const T> array, std::span<const T> items) {
        std::vector<T> result;
        result.reserve(array.size() + items.size());
        result.insert(result.end(), array.begin(), array.end());
        result.insert(result.end(), items.begin(), items.end());
        return result;
    }
    template <class T>
    static std::vector<T> AddRange(const std::vector<T>& array, const std::vector<T>& items) {
        return AddRange(std::span<const T>(array), std::span<const T>(items));
    }
};

} // namespace MyUtils
