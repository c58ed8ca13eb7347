// Color (RGBA floats, nominally 0..1) and Color32 (RGBA bytes), with hex helpers ("#RRGGBB[AA]").
#pragma once

#include "platform/math/Vector4.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Color32;

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

    static const Color white, black, clear, red, green, blue, yellow, cyan, magenta, gray, grey;

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    /// Component-wise product (tinting).
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    /// Approximate equality, as for vectors.
    constexpr bool operator==(const Color& o) const {
        return (r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b) + (a - o.a) * (a - o.a) <
               1e-10f;
    }
    constexpr operator Vector4() const { return {r, g, b, a}; }

    /// Blend with t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const;

    /// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" (the '#' is optional; case-insensitive). nullopt if malformed.
    static std::optional<Color> FromHex(std::string_view text);
    /// "RRGGBB" (upper case, no '#'); components clamped to [0, 1] and rounded halves to even.
    std::string ToHexRGB() const;
    /// "RRGGBBAA".
    std::string ToHexRGBA() const;
    /// HSV in [0, 1] each.
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(const Color& c, float& h, float& s, float& v);
};

constexpr Color operator*(float s, const Color& c) {
    return c * s;
}

/// Colour as four bytes, the form of texture pixels and of colours written in data files.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a) {}
    /// Each component clamped to [0, 1], times 255, rounded halves to even.
    Color32(const Color& c);
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;

    /// 0xRRGGBBAA.
    constexpr std::uint32_t ToRGBA() const {
        return std::uint32_t(r) << 24 | std::uint32_t(g) << 16 | std::uint32_t(b) << 8 | a;
    }
    static constexpr Color32 FromRGBA(std::uint32_t v) {
        return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
    }
    static Color32 Lerp(const Color32& a, const Color32& b, float t);
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};

} // namespace platform
