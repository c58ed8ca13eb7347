// Skin: its name and the unlock checks of the garage.
#include "game/catalogue/Skin.h"

#include <algorithm>

std::string Skin::Name() const {
    std::string lower = assetName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return lower;
}

bool Skin::IsSkinUnlocked(int level) const {
    return !requirementLevel || level >= requirementLevel->skin;
}

bool Skin::IsColorVariantUnlocked(int level, int colorId) const {
    if (colorId < 0 || colorId >= int(colorVariants.size())) return false;
    if (!requirementLevel) return true;
    const auto& levels = requirementLevel->colorVariants;
    // A requirement level is made as long as the colour list; a list grown later has no entry yet.
    if (colorId >= int(levels.size())) return false;
    return level >= levels[colorId];
}
