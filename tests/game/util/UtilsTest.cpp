// The small shared utilities: signs, wrap-around steps, digests, names, rounding, arrays, dates.
#include "game/util/ArrayUtils.h"
#include "game/util/BoolUtils.h"
#include "game/util/CollectionUtils.h"
#include "game/util/DateUtils.h"
#include "game/util/FloatUtils.h"
#include "game/util/GenericUtils.h"
#include "game/util/MathUtils.h"
#include "game/util/OtherUtils.h"
#include "game/util/StringUtils.h"
#include "game/util/Vector2Utils.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace MyUtils;

// Calls small independent helpers with fixed inputs, most of them at the edges of their range:
// zero, the ends of a list, halves and short years. No state is shared between the tests, so their
// order does not matter. Only the check of today's date depends on the clock.
TEST(Signs, ZeroHasItsOwnSignAndBoolsAreSigns) {
    EXPECT_EQ(FloatUtils::ToSign(0.0f), 0);
    EXPECT_EQ(FloatUtils::ToSign(-0.0f), 0);
    // No tolerance around zero: however small, a negative number counts as negative.
    EXPECT_EQ(FloatUtils::ToSign(-1e-30f), -1);
    EXPECT_EQ(FloatUtils::ToSign(3.5f), 1);
    // NaN is neither equal to zero nor less than it, so it belongs with the positive numbers here;
    // reordering the comparisons inside ToSign could change that.
    EXPECT_EQ(FloatUtils::ToSign(std::nanf("")), 1);
    EXPECT_EQ(BoolUtils::ToSign(false), -1);
    EXPECT_EQ(BoolUtils::ToInt(true), 1);
    EXPECT_EQ(MathUtils::Min(-3, 2), -3);
}

TEST(GenericUtils, AdjustIdWrapsAroundBothEnds) {
    // Only the length matters, so the elements can stay zero. Stepping back from 0 must give 6,
    // which a plain remainder would not, as -1 % 7 is -1 in C++.
    const std::vector<int> seven(7);
    EXPECT_EQ(GenericUtils::AdjustId(seven, 6, +1), 0);
    EXPECT_EQ(GenericUtils::AdjustId(seven, 0, -1), 6);
    EXPECT_EQ(GenericUtils::AdjustId(seven, 3, +1), 4);
    EXPECT_EQ(GenericUtils::AdjustId(1, 0, +1), 0);
}

TEST(OtherUtils, Md5SumIsThirtyTwoLowerCaseHexDigitsOfTheUtf8Bytes) {
    EXPECT_EQ(OtherUtils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(OtherUtils::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // U+00E9 as its two UTF-8 bytes C3 A9.
    EXPECT_EQ(OtherUtils::Md5Sum("\xC3\xA9"), OtherUtils::Md5Sum(std::string{'\xC3', '\xA9'}));
    // E9 alone is the same letter in Latin-1. The digest is taken over the bytes as given, so text
    // has to be UTF-8 before it gets here.
    EXPECT_NE(OtherUtils::Md5Sum("\xC3\xA9"), OtherUtils::Md5Sum("\xE9"));
}

TEST(StringUtils, AddsASpaceBeforeCapitalsNotAfterASpace) {
    // The first letter gets no space before it, and a capital that already follows a space gets no
    // second one.
    const std::pair<const char*, const char*> cases[] = {
        {"ConnectionTimeout", "Connection Timeout"},
        {"ABC", "A B C"},
        {"Already Spaced", "Already Spaced"},
        {"lower", "lower"},
        {"X", "X"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StringUtils::AddSpaceBetweenCapitalLetters(text), expected);
}

TEST(Vector2Utils, RoundsHalvesToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2},  {2.5f, 2}, {-0.5f, 0},
                                           {-1.5f, -2}, {0.49f, 0}, {0.51f, 1}};
    for (const auto& [value, expected] : cases) {
        // Negating y tests each case with both signs: 2.5 gives 2 and -2.5 gives -2. Rounding
        // halves away from zero would give 3 and -3.
        const auto rounded = Vector2Utils::ToVector2Int({value, -value});
        EXPECT_EQ(rounded.x, expected) << value;
        EXPECT_EQ(rounded.y, -expected) << value;
    }
}

TEST(ArrayAndCollectionUtils, SumConcatenateAndTakeOut) {
    std::vector<float> totals{0.5f, 1.0f};
    // Sums into the first array in place, converting the integers; the third value, 99, has no
    // partner there and is ignored.
    ArrayUtils::SumValues(totals, std::vector<int>{2, 3, 99});
    EXPECT_EQ(totals, (std::vector<float>{2.5f, 4.0f})) << "only a1's indices are summed";
    EXPECT_EQ(ArrayUtils::AddRange(std::vector<int>{1, 2}, std::vector<int>{3}), (std::vector<int>{1, 2, 3}));

    std::map<std::string, int> open{{"a", 1}, {"b", 2}};
    // Returns the value and erases its entry, so only "b" is left for the sum below.
    EXPECT_EQ(CollectionUtils::GetAndRemove(open, std::string("a")), 1);
    EXPECT_EQ(open.size(), 1u);
    int sum = 0;
    CollectionUtils::ForEach(open, [&](const auto& entry) { sum += entry.second; });
    EXPECT_EQ(sum, 2);
}

TEST(DateUtils, DatesAreZeroPaddedYearMonthDay) {
    EXPECT_EQ(FormatDate(2024, 1, 5), "2024-01-05");
    // Padding the year to four digits keeps dates in time order when they are compared as text.
    EXPECT_EQ(FormatDate(999, 12, 31), "0999-12-31");
    // Today's value is not fixed, so only its shape is tested. regex_match must cover the whole
    // string, which rules out extra text around the date.
    EXPECT_TRUE(std::regex_match(TodayDate(), std::regex(R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]))")))
        << TodayDate();
}
