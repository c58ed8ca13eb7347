// Exp and Award: the single-precision level thresholds, level-up reports, and each award's experience
// and text on ordinary sections and on the full route.
#include "game/core/Info.h"
#include "game/persistence/Award.h"
#include "game/persistence/Exp.h"
#include "game/persistence/Progress.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Exp, LevelThresholdsFollowSinglePrecisionProducts) {
    // Walk the levels from 1, spending each level's requirement, and compare with the published figures.
    const std::pair<int, int> requirements[] = {{1, 2080}, {2, 2163},  {3, 2249},  {4, 2339},
                                                {5, 2433}, {10, 2960}, {20, 4382}, {100, 101009}};
    // The total is always the exact sum of the requirements spent so far: 0, then 2080, then 2080
    // + 2163 = 4243. Each total therefore opens a level with an empty bar.
    int total = 0;
    for (int level = 1; level <= 100; ++level) {
        const Exp exp(total);
        // A fatal check, because each later total builds on this level's requirement and would
        // mean nothing after a mismatch.
        ASSERT_EQ(exp.level, level) << "total " << total;
        ASSERT_EQ(exp.value, 0);
        for (const auto& [l, required] : requirements) {
            if (l == level) {
                EXPECT_EQ(exp.Required(), required) << "level " << level;
            }
        }
        total += exp.Required();
    }

    const struct {
        int total, level, value; ///< value -1: one short of the level's requirement
    } totals[] = {{0, 1, 0},      {2079, 1, 2079},      {2080, 2, 0},
                  {22008, 10, 0}, {127484585, 199, -1}, {127484586, 200, 0}};
    for (const auto& t : totals) {
        const Exp exp(t.total);
        EXPECT_EQ(exp.level, t.level) << t.total;
        // The marker -1 is replaced by the requirement less one. A total of 127484585 is one point
        // below level 200, so the bar of level 199 lacks exactly that point.
        EXPECT_EQ(exp.value, t.value < 0 ? exp.Required() - 1 : t.value) << t.total;
    }
    const Exp fresh(0);
    EXPECT_EQ(fresh.Required(), 2080);
    EXPECT_EQ(fresh.Progress(), 0.0f);
    const Exp top(2'000'000'000);
    EXPECT_EQ(top.level, 200) << "no level beyond 200, whatever the total";
    EXPECT_GT(top.value, 0) << "the surplus stays in the bar";
}

TEST(Exp, AddReportsALevelOnlyWhenTheSumExceedsTheRequirement) {
    // Add and the constructor treat a full bar differently. Add needs a sum above the requirement,
    // while the constructor already counts 2080 as level 2 with an empty bar.
    Exp exact(2000);
    EXPECT_FALSE(exact.Add(80)) << "2080 is not greater than 2080";
    EXPECT_EQ(exact.level, 1);
    EXPECT_EQ(exact.Progress(), 1.0f) << "the bar stays full";
    EXPECT_EQ(Exp(2080).level, 2) << "the next view shows the new level";

    Exp over(2000);
    // 2000 + 81 = 2081, and the 2080 spent on level 1 leaves 1 in the new bar.
    EXPECT_TRUE(over.Add(81));
    EXPECT_EQ(over.level, 2);
    EXPECT_EQ(over.value, 1);
    EXPECT_EQ(over.ToString(), "Level: 2\t\tProgress: 0.00046232084"); // 1 / 2163 in single precision

    Exp top(127484586);
    EXPECT_FALSE(top.Add(1'000'000)) << "no level can be gained at 200";
    EXPECT_EQ(top.level, 200);

    // Exp::Get builds its view from the experience that Progress holds. That value is static, so
    // the test sets it back to 0 for those that follow.
    Progress::SetExp(22008);
    EXPECT_EQ(Exp::Get().level, 10);
    Progress::SetExp(0);
}

TEST(Exp, ExperienceFromAnySourceSaturatesAtTheIntRange) {
    constexpr int most = std::numeric_limits<int>::max();
    Exp bar(0);
    // Only the bar is filled here and the level is still 1, so one Add has to climb through all
    // the levels up to 200 and still keep a surplus.
    bar.value = most - 10; // a bar that a forged total filled to the brim
    EXPECT_TRUE(bar.Add(1000)) << "the sum is held at the int range, not wrapped into a negative bar";
    EXPECT_GT(bar.value, 0);
    EXPECT_EQ(bar.level, 200);

    Progress::SetExp(most - 100);
    Progress::AddExp(800);
    EXPECT_EQ(Progress::Exp(), most);
    // The second addition starts at the limit itself and must leave it unchanged.
    Progress::AddExp(250);
    EXPECT_EQ(Progress::Exp(), most);
    EXPECT_EQ(Exp::Get().level, 200);

    // A merge adds the medals the local copy brings (here all four on a full route: 9000 more).
    Progress::Record local, service;
    service.exp = most - 5;
    local.maps[0][0][3].SetRecord(30000);
    // The service has no time for this entry, so the local one wins and all its medals are new:
    // 1000 + 2000 + 2800 + 3200 = 9000, far more than the 5 points of room left.
    local.maps[0][0][3].medal = Progress::Medal(0b1111);
    EXPECT_EQ(Progress::Record::Merge(service, local).exp, most);
    Progress::SetExp(0);
}

TEST(Award, EachAwardCarriesItsExperienceTextAndMedalFlag) {
    const struct {
        // A function rather than a finished award, because the value depends on Info::mapSection
        // at the moment of the call and the loop below changes the section first.
        Award (*make)();
        int value, fullRouteValue;
        const char* text;
        bool medal;
    } awards[] = {
        {&Award::RouteCompleted, 200, 800, "Completed", false},
        {[] { return Award::FirstFewWins(3); }, 250, 250, "First win", false},
        {[] { return Award::FirstFewWins(2); }, 250, 250, "Second win", false},
        {[] { return Award::FirstFewWins(1); }, 250, 250, "Third win", false},
        {&Award::BronzeMedal, 250, 1000, "Bronze medal", true},
        {&Award::SilverMedal, 500, 2000, "Silver medal", true},
        {&Award::GoldMedal, 700, 2800, "Gold medal", true},
        {&Award::PlatinumMedal, 800, 3200, "Platinum medal", true},
        {[] { return Award::SetWithoutBonus(40, "Bonus"); }, 40, 40, "Bonus", false},
        {[] { return Award::Add("Note"); }, 0, 0, "Note", false},
    };
    // Section 3 is the full route, where completion and medals count four times, for example 200
    // becomes 800. Daily wins and awards set without bonus keep their value.
    for (int section : {0, 3}) {
        Info::mapSection = section;
        // Making an award also appends it to this shared list, so each pass starts empty for the
        // size check to count only its own awards.
        Info::awards.clear();
        for (const auto& a : awards) {
            const Award award = a.make();
            EXPECT_EQ(award.value, section == 3 ? a.fullRouteValue : a.value)
                << a.text << ", section " << section;
            EXPECT_EQ(award.text, a.text);
            EXPECT_EQ(award.medal, a.medal) << a.text;
        }
        ASSERT_EQ(Info::awards.size(), std::size(awards)) << "every award joins the race's list";
        EXPECT_EQ(Info::awards.back().text, "Note");
    }
    Info::mapSection = 0;
    Info::awards.clear();
}
