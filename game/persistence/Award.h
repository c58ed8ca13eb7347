// Award: one reward of a finished race (its experience, the line the account screen shows, whether it
// comes from a medal). Making an award appends it to the race's list, Info::awards.
#pragma once

#include <array>
#include <string>

struct Award {
    int value = 0;      ///< experience the award gives
    std::string text;   ///< the line shown on the account screen
    bool medal = false; ///< the award comes from a medal

    /// Experience of the four medals, bronze to platinum.
    static constexpr std::array<int, 4> medalsExp{250, 500, 700, 800};

    // Every maker below appends the award to Info::awards and returns a copy of it.

    /// No experience, only a line.
    static Award Add(std::string text);
    /// `value`, times 4 on the full route (Info::IsLastSection()).
    static Award Set(int value, std::string text);
    /// As Set, marked as a medal.
    static Award SetMedal(int value, std::string text);
    /// `value`, never multiplied.
    static Award SetWithoutBonus(int value, std::string text);
    /// "Completed": 200, or 800 on the full route.
    static Award RouteCompleted();
    /// A daily reward of 250 with "First win", "Second win" or "Third win" for 3, 2 or fewer rewards left.
    static Award FirstFewWins(int leftRewards);
    static Award BronzeMedal();
    static Award SilverMedal();
    static Award GoldMedal();
    static Award PlatinumMedal();
};
