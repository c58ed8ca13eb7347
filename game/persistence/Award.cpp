// Award: one reward of a finished race. Making an award appends it to the race's list, Info::awards.
#include "game/persistence/Award.h"

#include "game/core/Engine.h"
#include "game/core/Info.h"

namespace {

// The list and the caller get separate copies, so changing the returned award leaves the listed
// one as it was. Nothing checks for duplicates: making the same award twice lists it twice.
Award Append(int value, std::string text, bool medal) {
    Award award{value, std::move(text), medal};
    Info::awards.push_back(award);
    return award;
}

// The section is checked when the award is made, so Info must still describe the finished race
// then. On the last section 200 becomes 800.
int WithBonus(int value) {
    return Info::IsLastSection() ? value * Engine::Account::fullMapExpMultilier : value;
}

} // namespace

Award Award::Add(std::string text) {
    return Append(0, std::move(text), false);
}
Award Award::Set(int value, std::string text) {
    return Append(WithBonus(value), std::move(text), false);
}
Award Award::SetMedal(int value, std::string text) {
    return Append(WithBonus(value), std::move(text), true);
}
Award Award::SetWithoutBonus(int value, std::string text) {
    return Append(value, std::move(text), false);
}

Award Award::RouteCompleted() {
    return Set(200, "Completed");
}

// 3 means the first win, so the count passed must still include this reward. Going through
// SetWithoutBonus keeps 250 at 250 on the full route.
Award Award::FirstFewWins(int leftRewards) {
    const char* ordinal = leftRewards == 3 ? "First" : leftRewards == 2 ? "Second" : "Third";
    return SetWithoutBonus(250, std::string(ordinal) + " win");
}

Award Award::BronzeMedal() {
    return SetMedal(medalsExp[0], "Bronze medal");
}
Award Award::SilverMedal() {
    return SetMedal(medalsExp[1], "Silver medal");
}
Award Award::GoldMedal() {
    return SetMedal(medalsExp[2], "Gold medal");
}
Award Award::PlatinumMedal() {
    return SetMedal(medalsExp[3], "Platinum medal");
}
