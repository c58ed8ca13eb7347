// Unlock levels of skins and colours, counted over the catalogue order.
#include "game/catalogue/RequirementLevelAssigner.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

/// Cars whose skins have the given numbers of colour variants: {{5, 3}, {4}} is a car with two skins
/// (5 and 3 colours) and a car with one skin of 4 colours.
std::vector<CarInfo> Cars(const std::vector<std::vector<int>>& colourCounts) {
    std::vector<CarInfo> cars(colourCounts.size());
    for (std::size_t j = 0; j < cars.size(); ++j)
        for (int count : colourCounts[j])
            cars[j].skins.emplace_back().colorVariants.resize(count);
    return cars;
}

std::vector<int> ColourLevels(const Skin& skin) {
    return std::vector<int>(skin.requirementLevel->colorVariants.begin(),
                            skin.requirementLevel->colorVariants.end());
}

TEST(RequirementLevelAssigner, SevenFullCarsCountColourIndexFirstThenCar) {
    std::vector<CarInfo> cars = Cars(std::vector<std::vector<int>>(7, {10, 10}));
    RequirementLevelAssigner::Assign(cars);
    for (int j = 0; j < 7; ++j) {
        SCOPED_TRACE(testing::Message() << "car " << j);
        const auto& first = *cars[j].skins[0].requirementLevel;
        const auto& second = *cars[j].skins[1].requirementLevel;
        EXPECT_EQ(first.skin, 0);
        EXPECT_EQ(first.colorVariants[0], 0);
        EXPECT_EQ(first.colorVariants[1], 1 + j); // second colours at 1..7
        EXPECT_EQ(first.colorVariants[2], 8 + j); // third colours at 8..14
        EXPECT_EQ(first.colorVariants[9], 57 + j);
        EXPECT_EQ(second.skin, 8 * (j + 1)); // second skins at 8, 16, ..., 56
        EXPECT_EQ(second.colorVariants[0], 0);
        EXPECT_EQ(second.colorVariants[1], 64 + j); // continuing after skin 0's last colour (63)
        EXPECT_EQ(second.colorVariants[9], 120 + j);
    }
}

TEST(RequirementLevelAssigner, MissingSkinsAndColoursUseUpNoLevel) {
    // Car 0: two skins (3 and 2 colours); car 1: one skin of 5 colours; car 2: three skins.
    std::vector<CarInfo> cars = Cars({{3, 2}, {5}, {2, 4, 6}});
    RequirementLevelAssigner::Assign(cars);
    // Colour 1: cars 0, 1, 2 -> 1, 2, 3; colour 2: cars 0, 1 -> 4, 5 (car 2 has only 2 colours);
    // colours 3, 4: car 1 -> 6, 7.
    EXPECT_EQ(ColourLevels(cars[0].skins[0]), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(ColourLevels(cars[1].skins[0]), (std::vector<int>{0, 2, 5, 6, 7}));
    EXPECT_EQ(ColourLevels(cars[2].skins[0]), (std::vector<int>{0, 3}));
    // Second skins: car 1 has none and does not advance the skin level, so car 2 gets 16.
    EXPECT_EQ(cars[0].skins[1].requirementLevel->skin, 8);
    EXPECT_EQ(cars[2].skins[1].requirementLevel->skin, 16);
    EXPECT_EQ(ColourLevels(cars[0].skins[1]), (std::vector<int>{0, 8}));
    EXPECT_EQ(ColourLevels(cars[2].skins[1]), (std::vector<int>{0, 9, 10, 11}));
    EXPECT_FALSE(cars[2].skins[2].requirementLevel.has_value()); // third skins carry no condition
    EXPECT_TRUE(cars[2].skins[2].IsSkinUnlocked(0));
}

TEST(RequirementLevelAssigner, AssigningAgainGivesTheSameLevels) {
    std::vector<CarInfo> cars = Cars({{4, 3}, {6, 2}});
    RequirementLevelAssigner::Assign(cars);
    const std::vector<int> once = ColourLevels(cars[1].skins[1]);
    RequirementLevelAssigner::Assign(cars);
    EXPECT_EQ(ColourLevels(cars[1].skins[1]), once);
    EXPECT_EQ(cars[1].skins[1].requirementLevel->skin, 16);
}

} // namespace
