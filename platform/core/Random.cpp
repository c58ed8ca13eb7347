// Random: xoshiro128** seeded through splitmix32; integer ranges without modulo bias.
#include "platform/core/Random.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace platform {
namespace {

// Advances `x` in place by a fixed odd step and returns a mixed copy, so repeated calls on one
// variable yield a different word each time.
std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}

} // namespace

void RandomGenerator::Seed(std::uint32_t seed) {
    for (auto& word : current.s)
        word = SplitMix32(seed);
    // The generator's step only xors, shifts and rotates its state, so an all-zero state would
    // stay zero forever.
    if ((current.s[0] | current.s[1] | current.s[2] | current.s[3]) == 0) current.s[0] = 1;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    // (max, min] when the bounds come reversed.
    bool reversed = maxExclusive < minInclusive;
    std::int64_t lo = reversed ? std::int64_t(maxExclusive) + 1 : minInclusive;
    // Both differences are taken in 64 bits because the bounds can lie further apart than an int
    // can hold. Range(5, 2) gives lo 3 and span 3, hence 3, 4 or 5.
    std::uint32_t span = std::uint32_t(reversed ? std::int64_t(minInclusive) - maxExclusive
                                                : std::int64_t(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: uniform over [0, span).
    std::uint64_t m = std::uint64_t(NextUInt()) * span;
    std::uint32_t low = std::uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span, the number of surplus low values to redraw. For span 3 it is 1,
        // so only low == 0 is rejected. The outer test avoids the division in most draws.
        std::uint32_t threshold = std::uint32_t(-span) % span;
        while (low < threshold) {
            m = std::uint64_t(NextUInt()) * span;
            low = std::uint32_t(m);
        }
    }
    return int(lo + std::int64_t(m >> 32));
}

Vector2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        // Braces evaluate left to right, so x takes the first draw and y the second on every
        // compiler, which keeps sequences reproducible.
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

Vector3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

Quaternion RandomGenerator::rotation() {
    for (;;) {
        Quaternion q{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        float d = Quaternion::Dot(q, q);
        // Corners outside the unit ball are redrawn because they would favour some directions once
        // normalized; tiny lengths would make the division unstable.
        if (d > 1e-6f && d <= 1) return q.normalized();
    }
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator;
    return generator;
}

} // namespace platform
