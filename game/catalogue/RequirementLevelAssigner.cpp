// RequirementLevelAssigner: one walk over skins, colours and cars with two running level counters.
#include "game/catalogue/RequirementLevelAssigner.h"

#include "game/core/Engine.h"

#include <cstddef>
#include <cstdint>

void RequirementLevelAssigner::Assign(std::vector<CarInfo>& cars) {
    // The colour counter is single precision on purpose: the step is a float constant.
    float colorLevel = 1;
    int skinLevel = Engine::Progress::skinEveryLevel;
    for (std::size_t i = 0; i <= std::size_t(Engine::Progress::unlockableSkins); ++i) {
        for (CarInfo& car : cars) {
            if (car.skins.size() <= i) continue;
            Skin& skin = car.skins[i];
            skin.requirementLevel.emplace(skin.colorVariants.size());
            if (i > 0) { // first skins are always open
                skin.requirementLevel->skin = std::uint8_t(skinLevel);
                skinLevel += Engine::Progress::skinEveryLevel;
            }
        }
        for (std::size_t color = 1; color < std::size_t(Engine::maxColorVariants); ++color) {
            for (CarInfo& car : cars) {
                if (car.skins.size() <= i || car.skins[i].colorVariants.size() <= color) continue;
                car.skins[i].requirementLevel->colorVariants[color] = std::uint8_t(colorLevel);
                colorLevel += Engine::Progress::customisationEveryLevel;
            }
        }
    }
}
