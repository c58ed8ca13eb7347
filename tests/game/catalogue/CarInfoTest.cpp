// Car record reads: the steer-angle indexer by speed band and the skin unlock checks.
#include "game/catalogue/CarInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(CarInfo, WheelsRotationIndexerGivesThirdPhaseForEveryOtherIndex) {
    const CarInfo::WheelsRotation rotation{30, 20, 10, 5};
    const std::pair<int, float> cases[] = {{0, 30}, {1, 20}, {2, 10}, {3, 5}, {4, 5}, {100, 5}, {-1, 5}};
    for (const auto& [index, angle] : cases)
        EXPECT_EQ(rotation[index], angle) << "index " << index;
    EXPECT_EQ(CarInfo::WheelsRotation{}[0], 24); // the defaults: 24, 16, 7, 2
    EXPECT_EQ(CarInfo::WheelsRotation{}[9], 2);
}

TEST(Skin, UnlockChecksCompareTheLevelWithTheStoredBytes) {
    Skin skin;
    skin.assetName = "KiteHatch";
    skin.colorVariants.resize(3);
    EXPECT_EQ(skin.Name(), "kitehatch");
    // Before levels are assigned (and on skins past the second) everything the skin has is open.
    EXPECT_TRUE(skin.IsSkinUnlocked(0));
    EXPECT_TRUE(skin.IsColorVariantUnlocked(0, 2));

    skin.requirementLevel.emplace(3);
    skin.requirementLevel->skin = 8;
    skin.requirementLevel->colorVariants = {0, 5, 12};
    EXPECT_FALSE(skin.IsSkinUnlocked(7));
    EXPECT_TRUE(skin.IsSkinUnlocked(8));
    EXPECT_TRUE(skin.IsColorVariantUnlocked(0, 0)); // level 0 opens only the zero entries
    EXPECT_FALSE(skin.IsColorVariantUnlocked(0, 1));
    EXPECT_FALSE(skin.IsColorVariantUnlocked(4, 1));
    EXPECT_TRUE(skin.IsColorVariantUnlocked(5, 1));
    EXPECT_TRUE(skin.IsColorVariantUnlocked(200, 2));
    // A colour id the skin does not have (a stale profile) is never offered.
    EXPECT_FALSE(skin.IsColorVariantUnlocked(200, 3));
    EXPECT_FALSE(skin.IsColorVariantUnlocked(200, -1));
}

} // namespace
