// Rgba8: float conversion and blending of byte colours.
#include "platform/render/Rgba8.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
std::uint8_t ToByte(float v) {
    // Clamping first keeps the product in 0..255, so the cast to a byte cannot wrap.
    return std::uint8_t(std::lrint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Rgba8 Rgba8::FromFloats(float r, float g, float b, float a) {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Rgba8 Lerp(Rgba8 a, Rgba8 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        // The difference is taken in float because it can be negative: 200 to 100 at t = 0.25
        // gives 200 - 25 = 175.
        return std::uint8_t(std::lrint(float(x) + (float(y) - float(x)) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

} // namespace platform
