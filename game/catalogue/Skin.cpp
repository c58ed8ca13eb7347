// Skin: its name, the unlock checks of the garage and painting its paintwork.
#include "game/catalogue/Skin.h"

#include "game/persistence/Preference.h"
#include "platform/os/Log.h"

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

void Skin::Paint(const std::string& carName) const {
    Paint(Preference::GetCarColor(carName));
}

void Skin::Paint(int colorId) const {
    if (colorVariants.empty()) return;
    if (colorId < 0 || colorId >= int(colorVariants.size())) {
        platform::Log::Warning("Skin " + assetName + ": no colour " + std::to_string(colorId) +
                               ", painting colour 0");
        colorId = 0;
    }
    paintwork.Set(colorVariants[std::size_t(colorId)]);
}
