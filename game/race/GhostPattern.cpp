// Ghost::ComputePattern: how many physics steps each replayed segment takes so that a medal's slower
// ghost averages 10 x multiplier steps a segment with whole steps only.
#include "game/core/Engine.h"
#include "game/persistence/Preference.h"
#include "game/race/Ghost.h"

#include <cmath>
#include <numeric>

namespace {

/// Rounded to five decimals, halves to even (the default rounding mode).
float RoundTo5Decimals(float value) {
    return std::nearbyint(value * 100000.0f) / 100000.0f;
}

} // namespace

std::vector<std::uint8_t> Ghost::ComputePattern(float multiplier) {
    const float tenfold = multiplier * 10.0f;
    const int b = int(tenfold);
    // The fraction of a step each segment lacks from b + 1, e.g. 0.1 for 1.09.
    const float c = RoundTo5Decimals(1.0f + float(b) - tenfold);
    // The smallest power of ten that makes c whole (at most 10^5 after the rounding above).
    int power = 1;
    float scaled = c;
    while (scaled != std::trunc(scaled) && power < 100000) {
        power *= 10;
        scaled = c * float(power);
    }
    const int whole = int(std::lrint(scaled));
    const int length = whole == 0 ? 1 : power / std::gcd(power, whole);

    std::vector<std::uint8_t> pattern;
    pattern.reserve(std::size_t(length));
    float accumulator = 0;
    for (int i = 0; i < length; ++i) {
        accumulator = RoundTo5Decimals(accumulator + c);
        if (accumulator < 1) {
            pattern.push_back(std::uint8_t(b + 1));
        } else {
            accumulator -= 1;
            pattern.push_back(std::uint8_t(b));
        }
    }
    return pattern;
}

std::vector<std::uint8_t> Ghost::PatternOfPreference() {
    switch (Preference::carGhost) {
    case Preference::CarGhost::Silver: return ComputePattern(Engine::medalsMultiplier[1]);
    case Preference::CarGhost::Gold: return ComputePattern(Engine::medalsMultiplier[2]);
    default: return {10};
    }
}
