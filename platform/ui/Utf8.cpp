// Utf8: decoding and editing UTF-8 by code points.
#include "platform/ui/Utf8.h"

namespace platform::utf8 {

// Decodes, encodes and measures UTF-8 one code point at a time, keeping no state between calls.
// Count, OffsetOf and Truncate all step through Next, so they agree on what a code point is even
// in malformed text, where a rejected byte counts as one. Next moves pos forward by at least one
// byte on every path, which is what makes their loops end.
char32_t Next(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length;
    char32_t cp;
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++pos; // a continuation byte or 0xF8..0xFF where a sequence should start
        return replacement;
    }
    // A sequence cut off by the end of the text gives up only its lead byte, and the rest is
    // judged afresh: a final E2 82 yields two replacements.
    if (pos + std::size_t(length) > text.size()) {
        ++pos;
        return replacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + std::size_t(i));
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return replacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return replacement;
    }
    pos += std::size_t(length);
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = replacement;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

int Count(std::string_view text) {
    int n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n)
        Next(text, pos);
    return n;
}

std::size_t OffsetOf(std::string_view text, int index) {
    std::size_t pos = 0;
    for (int i = 0; i < index && pos < text.size(); ++i)
        Next(text, pos);
    return pos;
}

std::string_view Truncate(std::string_view text, int maxCodePoints) {
    // The result is a view into the caller's text, which must outlive it. A negative limit gives
    // an empty view.
    return text.substr(0, OffsetOf(text, maxCodePoints < 0 ? 0 : maxCodePoints));
}

} // namespace platform::utf8
