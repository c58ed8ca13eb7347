// ScatterRandom: the small fixed generator (splitmix64) that what is placed along a road draws from
// (scenery, the jitter of walls and ground), so a seed gives the same world on every machine and run.
#pragma once

#include <cstdint>

struct ScatterRandom {
    std::uint64_t state = 0;

    explicit ScatterRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    float Float01() { return float(Next() >> 40) / float(1ull << 24); }
    /// Uniform in [from, to).
    float Range(float from, float to) { return from + (to - from) * Float01(); }

    /// A stable value in [0, 1) for a seed and two integers, without any state.
    static float Hash01(std::uint64_t seed, std::int64_t a, std::int64_t b = 0) {
        ScatterRandom r(seed ^ (std::uint64_t(a) * 0x9e3779b97f4a7c15ull) ^
                        (std::uint64_t(b) * 0xc2b2ae3d27d4eb4full));
        return r.Float01();
    }
};
