// Skin: one look of a car: its model, its colour variants, the bonnet camera and the unlock levels.
#pragma once

#include "game/catalogue/ColorPack.h"
#include "game/catalogue/Paintwork.h"
#include "platform/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Skin {
    /// Account levels that unlock the skin and each of its colours (computed, never authored:
    /// RequirementLevelAssigner).
    struct RequirementLevel {
        /// One zero entry per colour variant.
        explicit RequirementLevel(std::size_t colorVariantCount) : colorVariants(colorVariantCount, 0) {}

        std::uint8_t skin = 0;                   ///< the level that unlocks the skin
        std::vector<std::uint8_t> colorVariants; ///< the level that unlocks each colour, by colour id
    };

    std::string assetName; ///< the skin's asset name as authored
    /// Asset key of the skin's visual model (body, wheels, paintwork materials), built by the car model
    /// generator; the renderer resolves it.
    std::string model;
    std::vector<ColorPack> colorVariants; ///< index = colour id; 1 to 10 of them
    /// The model's materials that take the colours (shared with every instance of the model).
    Paintwork paintwork;
    platform::Vector3 bonnetPosition{0.0f, 0.658f, 0.225f}; ///< position of the bonnet camera
    /// Attached once per run by RequirementLevelAssigner::Assign; absent on skins at index 2 and above,
    /// which the garage offers without a level condition.
    std::optional<RequirementLevel> requirementLevel;

    /// Paints the paintwork with the colour stored for that car (Preference::GetCarColor).
    void Paint(const std::string& carName) const;
    /// Paints the paintwork with colorVariants[colorId]; an id the skin lacks paints colour 0 (and
    /// warns), so a stale preference never reads past the list.
    void Paint(int colorId) const;
    /// The asset name in lower case.
    std::string Name() const;
    /// level >= the skin's level; true without a requirement level.
    bool IsSkinUnlocked(int level) const;
    /// level >= the colour's level; true without a requirement level, false for a colour id the skin lacks.
    bool IsColorVariantUnlocked(int level, int colorId) const;
};
