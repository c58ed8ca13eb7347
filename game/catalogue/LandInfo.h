// LandInfo: the authored record of a land (three maps): night or day, and the fog of a day land.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2Int.h"

#include <array>
#include <string>

/// The lands' names, in the catalogue's order (maps 0 to 2 are in the first, and so on).
inline constexpr std::array<const char*, 3> landNames{"High Pines", "Red Canyons", "Moon Ridge"};

struct LandInfo {
    struct Fog {
        platform::Color color{0, 0, 0, 1};     ///< RGBA fog colour of a day land
        platform::Vector2Int distance{65, 80}; ///< fog start (x) and end (y) distance, world units
    };

    bool night = false; ///< the land's maps are raced at night (black fog from 0 to 40, camera far 40)
    Fog fog;            ///< fog of a day land; unused at night
    std::string photo;  ///< asset key of the land's picture, drawn by the picture generator
};
