// Random: seedable, deterministic pseudo-random numbers (the same seed gives the same sequence on every
// machine). RandomGenerator is a value a system can own; Random is the game-wide generator.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace platform {

class RandomGenerator {
public:
    /// The generator's whole state; save and restore it to replay a sequence.
    struct State {
        std::uint32_t s[4];
        bool operator==(const State&) const = default;
    };

    explicit RandomGenerator(std::uint32_t seed = 0x5eed) { Seed(seed); }
    void Seed(std::uint32_t seed);
    State state() const { return current; }
    void SetState(const State& s) { current = s; }

    /// 32 uniformly distributed bits (xoshiro128**; inline, as effects draw several per particle).
    std::uint32_t NextUInt() {
        std::uint32_t* s = current.s;
        const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty. When max < min the
    /// range is (max, min].
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive] (either order).
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * value();
    }
    /// A float in [0, 1], both ends included.
    float value() { return float(NextUInt() >> 8) / 16777215.0f; }
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Quaternion rotation();

private:
    static constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    State current;
};

/// The game-wide generator (seeded with a fixed value at start and on MainLoop::Reset).
class Random {
public:
    static void InitState(std::uint32_t seed) { Shared().Seed(seed); }
    static RandomGenerator::State state() { return Shared().state(); }
    static void SetState(const RandomGenerator::State& s) { Shared().SetState(s); }
    static int Range(int minInclusive, int maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return Shared().Range(minInclusive, maxInclusive);
    }
    static float value() { return Shared().value(); }
    static Vector2 insideUnitCircle() { return Shared().insideUnitCircle(); }
    static Vector3 insideUnitSphere() { return Shared().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return Shared().onUnitSphere(); }
    static Quaternion rotation() { return Shared().rotation(); }

    static RandomGenerator& Shared();
};

} // namespace platform
