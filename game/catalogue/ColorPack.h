// ColorPack: one colour variant of a skin: the three paint colours of its paintwork.
#pragma once

#include "platform/math/Color.h"

#include <string>

struct ColorPack {
    std::string name;                      ///< asset name, shown nowhere; helps authors and tools
    platform::Color primary{0, 0, 0, 1};   ///< colour of the paintwork's primary material
    platform::Color secondary{0, 0, 0, 1}; ///< colour of the secondary material, when the model has one
    platform::Color tertiary{0, 0, 0, 1};  ///< colour of the tertiary material, when the model has one
};
