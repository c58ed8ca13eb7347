// Rgba8: a colour as four bytes, the per-vertex colour of the 2D batch and the pixel of a Bitmap.
#pragma once

#include "platform/math/Color.h"

#include <cstdint>

namespace platform {

/// Straight (not premultiplied) alpha; 0 = none, 255 = full.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    /// From 0xRRGGBB and an alpha byte, as the look sheet writes colours: Rgba8::Hex(0xFF5B1F).
    static constexpr Rgba8 Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), alpha};
    }
    /// From 0..1 floats (clamped, rounded to nearest).
    static Rgba8 FromFloats(float r, float g, float b, float a = 1.0f);
    /// From the engine's colour types (floats clamped and rounded to nearest).
    static Rgba8 From(const Color& c) { return FromFloats(c.r, c.g, c.b, c.a); }
    static constexpr Rgba8 From(const Color32& c) { return {c.r, c.g, c.b, c.a}; }
    /// The same colour with its alpha multiplied by `factor` (0..1): fades, disabled states.
    constexpr Rgba8 Faded(float factor) const {
        float v = float(a) * (factor < 0 ? 0 : factor > 1 ? 1 : factor) + 0.5f;
        return {r, g, b, std::uint8_t(v)};
    }
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

/// Component-wise linear blend, t in 0..1 (0 = a).
Rgba8 Lerp(Rgba8 a, Rgba8 b, float t);

} // namespace platform
