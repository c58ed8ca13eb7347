// Exp: the account level view of a total experience (levels 1 to 200, each needing 4 % more than the last).
#include "game/persistence/Exp.h"

#include "game/core/Engine.h"
#include "game/persistence/Progress.h"
#include "game/util/MathUtils.h"

#include <charconv>

Exp::Exp(int totalExperience) : value(totalExperience), multiplier(Engine::Account::expMultiplier) {
    Update();
}

Exp Exp::Get() {
    return Exp(::Progress::Exp());
}

void Exp::Update() {
    if (level >= Engine::Account::maxLevel) return;
    while (true) {
        // float x float, truncated toward zero: the thresholds follow single precision exactly.
        required = static_cast<int>(multiplier * static_cast<float>(Engine::Account::requiredExp));
        if (value < required) return;
        value -= required;
        ++level;
        multiplier *= Engine::Account::expMultiplier;
        if (level >= Engine::Account::maxLevel) return;
    }
}

bool Exp::Add(int amount) {
    value = MyUtils::MathUtils::SaturatingAdd(value, amount);
    if (value <= required) return false;
    const int before = level;
    Update();
    // At level 200 no level can be gained, however full the bar.
    return level > before;
}

std::string Exp::ToString() const {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, Progress()).ptr;
    return "Level: " + std::to_string(level) + "\t\tProgress: " + std::string(buffer, end);
}
