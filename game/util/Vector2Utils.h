// Vector2Utils: a 2D vector rounded to integers.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"

#include <cmath>

namespace MyUtils {

struct Vector2Utils {
    /// Both coordinates rounded to the nearest integer, halves to the even neighbour (current rounding
    /// mode, which the game never changes).
    static platform::Vector2Int ToVector2Int(platform::Vector2 vector) {
        return {static_cast<int>(std::lrint(vector.x)), static_cast<int>(std::lrint(vector.y))};
    }
};

} // namespace MyUtils
