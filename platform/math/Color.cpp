// Color and Color32: conversions, blending, hex text and HSV.
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Clamping comes first so that the scaled value always fits a byte. lrint follows the current
// rounding mode, by default halves to even: 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float c) {
    return std::uint8_t(std::lrint(Mathf::Clamp01(c) * 255.0f));
}

// Returns -1 for a character that is no hex digit; FromHex rejects the whole text on it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendHex(std::string& out, std::uint8_t v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[v >> 4];
    out += digits[v & 15];
}

} // namespace

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Color::maxColorComponent() const {
    return std::max({r, g, b});
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    int digits[8];
    // This must stay ahead of the loop: digits has room for eight entries, and the length check is
    // what bounds the index.
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((digits[i] = HexDigit(text[i])) < 0) return std::nullopt;
    Color32 c;
    if (text.size() == 3) {
        // Times 17 repeats a digit, as the short form means: A is 10, and 10 * 17 = 170 = 0xAA.
        c = {std::uint8_t(digits[0] * 17), std::uint8_t(digits[1] * 17), std::uint8_t(digits[2] * 17), 255};
    } else {
        c.r = std::uint8_t(digits[0] * 16 + digits[1]);
        c.g = std::uint8_t(digits[2] * 16 + digits[3]);
        c.b = std::uint8_t(digits[4] * 16 + digits[5]);
        c.a = text.size() == 8 ? std::uint8_t(digits[6] * 16 + digits[7]) : 255;
    }
    return Color(c);
}

std::string Color::ToHexRGB() const {
    Color32 c(*this);
    std::string out;
    AppendHex(out, c.r);
    AppendHex(out, c.g);
    AppendHex(out, c.b);
    return out;
}

std::string Color::ToHexRGBA() const {
    std::string out = ToHexRGB();
    AppendHex(out, ToByte(a));
    return out;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat may return its upper limit itself, which makes h 6. The cap keeps that in the last
    // sector with f = 1, where q equals p, so the result is the same as for hue 0.
    int sector = std::min(5, int(std::floor(h)));
    float f = h - float(sector);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    float d = hi - lo;
    v = hi;
    s = hi > 0 ? d / hi : 0;
    // Greys have no hue, so 0 is reported, and returning here keeps d from being a zero divisor
    // below.
    if (d <= 0) {
        h = 0;
        return;
    }
    if (hi == c.r)
        h = (c.g - c.b) / d;
    else if (hi == c.g)
        h = 2 + (c.b - c.r) / d;
    else
        h = 4 + (c.r - c.g) / d;
    // h counts sixths of the circle here, and is negative when red leads and blue exceeds green.
    // Magenta (1, 0, 1) gives -1, then -0.167, and the added turn makes it 0.833.
    h /= 6;
    if (h < 0) h += 1;
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
    t = Mathf::Clamp01(t);
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        // The difference is taken in floats so that it may be negative: 10 to 0 at t = 0.25 gives
        // 7.5, rounded to 8.
        return std::uint8_t(std::lrint(float(x) + (float(y) - float(x)) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

} // namespace platform
