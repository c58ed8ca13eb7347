// LandPalette: the colours of one land's road, ground, barriers and scenery (vertex colours under a
// white material): green pine forest with grey-green rock, red and orange canyon with pale dry bushes,
// dark blue night with warm lamps.
#pragma once

#include "platform/math/Color.h"

struct LandPalette {
    platform::Color32 asphalt, asphaltWorn, line, shoulder, skirt;
    platform::Color32 groundLow, groundHigh, groundDry, rock, rockDark;
    platform::Color32 bank, bankTop;
    platform::Color32 railBeam, railPost, railReflector;
    platform::Color32 trunk, leaves, leavesDark, leavesLight;
    platform::Color32 bush, stone;
    platform::Color32 lampPole, lampHead, lampPool;

    static const LandPalette& Of(int land);
};
