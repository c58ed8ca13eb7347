// Mathf: single-precision scalar helpers shared by game rules and the engine layer.
// Angles are in degrees unless a name says otherwise; nothing here depends on the rounding mode
// except RoundToInt/Round, which round halves to even in the default mode (std::lrint/std::nearbyint).
#pragma once

#include <cmath>
#include <limits>

namespace platform {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The smallest positive float (a denormal); Approximately uses a relative tolerance on top.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static constexpr float Abs(float v) { return v < 0 ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    /// 1 for zero and positive values, -1 for negative ones (the usual game convention, not std's 0).
    static constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

    /// a + (b - a) * t with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Like Lerp, but a and b are angles in degrees and the blend takes the short way round.
    static float LerpAngle(float a, float b, float t);
    /// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }

    /// Moves current towards target by at most maxDelta (a negative maxDelta moves away).
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
    }
    /// MoveTowards for angles in degrees, along the shortest way; never overshoots the target.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// The shortest difference target - current in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    /// t wrapped into [0, length): like fmod but always non-negative for positive lengths.
    static float Repeat(float t, float length);
    /// t bouncing between 0 and length.
    static float PingPong(float t, float length);
    /// Hermite smooth step of t clamped to [0, 1], mapped onto [from, to].
    static float SmoothStep(float from, float to, float t);
    /// Critically damped spring towards target. velocity is the caller's state (units/s), smoothTime in
    /// seconds (>= 0.0001), deltaTime the step in seconds (pass Time::deltaTime() or the fixed step);
    /// maxSpeed limits how fast current may move. Never overshoots the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    /// True when a and b are equal within a small tolerance relative to their size.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8);
    }

    /// Rounded to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static int RoundToInt(float v) { return static_cast<int>(std::lrint(v)); }
    /// As RoundToInt, as a float.
    static float Round(float v) { return std::nearbyint(v); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    static float Log10(float v) { return std::log10(v); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
};

} // namespace platform
