// RequirementLevelAssigner: computes the account levels that unlock skins and colours from the catalogue
// order.
#pragma once

#include "game/catalogue/CarInfo.h"

#include <vector>

class RequirementLevelAssigner {
public:
    /// Attaches a fresh Skin::RequirementLevel to skins 0 and 1 of every car (replacing earlier ones).
    /// Colour levels count from 1 by one across the whole call, colour index first, then car, skin 0 before
    /// skin 1; second skins unlock at 8, 16, ... in car order. Colour 0 and skin 0 keep level 0; a skin
    /// without a colour index, or a car without a second skin, is skipped and does not use up a level.
    static void Assign(std::vector<CarInfo>& cars);
};
