/*
 * Holds one fixed set of colours per land and picks the set by the land's number. The sets sit in
 * an unnamed namespace, so other code reaches them through Of, which returns a reference rather
 * than a copy. Some colours matter as pairs: the far ground blends groundLow with groundHigh, or
 * with groundDry in land 1, and rock with rockDark on steep faces, so changing one end shifts the
 * whole blend.
 */
#include "game/track/LandPalette.h"

namespace {

// Designated initialisers must keep the order in which the struct declares its fields, and a field
// left out silently takes its default, so a new field needs an entry in all three sets. This set
// also serves unknown land numbers.
const LandPalette forest{.asphalt = {70, 72, 78},
                         .asphaltWorn = {80, 82, 88},
                         .line = {236, 236, 228},
                         .shoulder = {128, 118, 98},
                         .skirt = {96, 84, 64},
                         .groundLow = {86, 132, 60},
                         .groundHigh = {70, 116, 58},
                         .groundDry = {120, 138, 72},
                         .rock = {150, 158, 144},
                         .rockDark = {126, 134, 120},
                         .bank = {112, 96, 70},
                         .bankTop = {84, 124, 58},
                         .railBeam = {196, 200, 206},
                         .railPost = {120, 124, 130},
                         .railReflector = {220, 60, 40},
                         .trunk = {92, 64, 42},
                         .leaves = {46, 100, 52},
                         .leavesDark = {34, 80, 46},
                         .leavesLight = {70, 124, 60},
                         .bush = {96, 120, 64},
                         .stone = {130, 134, 124},
                         .lampPole = {70, 74, 80},
                         .lampHead = {255, 226, 160},
                         .lampPool = {120, 98, 60}};

// Here groundLow and groundDry are the ends of the far ground's height bands: halfway through a
// band the blend is (214, 142, 86) before shading.
const LandPalette canyon{.asphalt = {84, 78, 76},
                         .asphaltWorn = {96, 88, 84},
                         .line = {240, 234, 220},
                         .shoulder = {176, 124, 84},
                         .skirt = {150, 92, 58},
                         .groundLow = {206, 124, 72},
                         .groundHigh = {184, 96, 58},
                         .groundDry = {222, 160, 100},
                         .rock = {172, 84, 52},
                         .rockDark = {138, 64, 42},
                         .bank = {170, 96, 60},
                         .bankTop = {204, 130, 80},
                         .railBeam = {200, 200, 204},
                         .railPost = {128, 120, 116},
                         .railReflector = {230, 70, 40},
                         .trunk = {110, 84, 60},
                         .leaves = {150, 150, 96},
                         .leavesDark = {120, 124, 80},
                         .leavesLight = {190, 184, 130},
                         .bush = {200, 190, 140},
                         .stone = {186, 104, 64},
                         .lampPole = {90, 86, 84},
                         .lampHead = {255, 226, 160},
                         .lampPool = {120, 98, 60}};

// Blue is the strongest channel in the ground and rock colours here, while lampHead stays nearly
// the same warm tone as in the other two sets.
const LandPalette night{.asphalt = {54, 58, 70},
                        .asphaltWorn = {62, 66, 80},
                        .line = {226, 230, 236},
                        .shoulder = {84, 88, 98},
                        .skirt = {52, 56, 70},
                        .groundLow = {52, 74, 86},
                        .groundHigh = {42, 60, 80},
                        .groundDry = {66, 84, 92},
                        .rock = {80, 88, 108},
                        .rockDark = {60, 66, 86},
                        .bank = {66, 66, 80},
                        .bankTop = {50, 72, 84},
                        .railBeam = {190, 196, 210},
                        .railPost = {100, 106, 120},
                        .railReflector = {240, 80, 50},
                        .trunk = {60, 50, 46},
                        .leaves = {34, 62, 66},
                        .leavesDark = {26, 50, 58},
                        .leavesLight = {46, 78, 80},
                        .bush = {60, 80, 84},
                        .stone = {84, 90, 110},
                        .lampPole = {80, 84, 96},
                        .lampHead = {255, 222, 150},
                        .lampPool = {130, 100, 58}};

} // namespace

// Land 0 has no case of its own and comes out as forest through the default, as does a number
// outside 0 to 2, so a new land shows forest colours until it gets a case.
const LandPalette& LandPalette::Of(int land) {
    switch (land) {
    case 1:
        return canyon;
    case 2:
        return night;
    default:
        return forest;
    }
}
