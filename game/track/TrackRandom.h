// TrackRandom: the road generator's own small random source (splitmix64), so a map's seed gives the
// same road on every machine and with every standard library.
#pragma once

#include <cstdint>
#include <span>

class TrackRandom {
public:
    explicit TrackRandom(std::uint64_t seed) : state(seed) {}
    /// A generator for one of several independent streams of the same seed (attempts, sections).
    TrackRandom(std::uint64_t seed, std::uint64_t stream) : state(Mix(seed) ^ Mix(stream + 0x51ed27u)) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) * 0x1.0p-53; }
    /// Uniform in [lo, hi).
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    /// An index drawn with the given weights (the last positive one if rounding runs past the sum).
    std::size_t Choose(std::span<const double> weights) {
        double total = 0;
        for (double w : weights)
            total += w;
        double pick = Unit() * total;
        std::size_t last = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (weights[i] <= 0) continue;
            last = i;
            if (pick < weights[i]) return i;
            pick -= weights[i];
        }
        return last;
    }

    /// One splitmix64 scramble of a value (also a good hash for seeds).
    static std::uint64_t Mix(std::uint64_t v) {
        v += 0x9e3779b97f4a7c15ull;
        v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
        v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
        return v ^ (v >> 31);
    }

private:
    std::uint64_t state;
};
