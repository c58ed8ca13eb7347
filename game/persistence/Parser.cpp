// Parser: reads a compact text record (or a service reply) from the front, one token at a time.
#include "game/persistence/Parser.h"

#include <cassert>
#include <charconv>

namespace {

[[maybe_unused]] bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

// Before the end each call takes at least one byte, even from malformed text, so loops that read
// until IsEnd() finish.
char32_t Parser::Take() {
    if (IsEnd()) return endMarker;
    const auto lead = static_cast<unsigned char>(str[position]);
    // The length of a well-formed sequence and the range its second byte must lie in (which rules out
    // overlong forms, surrogates and code points past U+10FFFF).
    std::size_t length = 1;
    // The usual range of a second byte; four lead bytes narrow it. E0 80 80, an overlong form,
    // fails because E0 needs at least A0 next.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    // The length is checked before any later byte is read, so a sequence cut off by the end of the
    // text falls through to the single-byte case.
    if (length > 1 && position + length <= str.size()) {
        const auto second = static_cast<unsigned char>(str[position + 1]);
        bool valid = second >= low && second <= high;
        for (std::size_t i = 2; valid && i < length; ++i)
            valid = IsContinuation(static_cast<unsigned char>(str[position + i]));
        if (valid) {
            // The mask keeps the lead byte's payload bits, and each later byte adds six. For C3
            // A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives U+00E9.
            char32_t code = lead & (0xFF >> (length + 1));
            for (std::size_t i = 1; i < length; ++i)
                code = (code << 6) | (static_cast<unsigned char>(str[position + i]) & 0x3F);
            position += length;
            return code;
        }
    }
    // ASCII, or a byte that does not start a well-formed sequence: one character of its own value.
    ++position;
    return lead;
}

char32_t Parser::Char() {
    return Take();
}

bool Parser::Bool() {
    return Take() == U'1';
}

// From "12 7" this returns 12 and leaves the position at the 7. A non-digit in front is taken too
// and gives 0, so call it only where a number is due.
std::uint32_t Parser::UInt() {
    std::uint32_t value = 0;
    while (!IsEnd()) {
        const char32_t c = Take();
        if (!IsDigit(c)) break; // the terminator is taken with the number
        value = value * 10u + static_cast<std::uint32_t>(c - U'0');
    }
    return value;
}

std::int32_t Parser::Int() {
    const bool negative = IsMatching('-');
    const std::uint32_t magnitude = UInt();
    // Negating while still unsigned avoids signed overflow: "-2147483648" comes out as the
    // smallest 32-bit integer.
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// Larger numbers are cut, not refused: "300 " gives 44.
std::uint8_t Parser::Byte() {
    return static_cast<std::uint8_t>(Int());
}

float Parser::Float() {
    const bool negative = IsMatching('-');
    std::string digits;
    bool point = false;
    while (!IsEnd()) {
        const char32_t c = Take();
        if (c == U'.' && !point) {
            point = true;
            digits += '.';
        } else if (IsDigit(c)) {
            digits += static_cast<char>(c);
        } else {
            break; // anything else, a second '.' included, ends the number and is taken
        }
    }
    // The collected '.' is the culture's decimal point, or its group separator (then dropped).
    if (point && cultureInfo.decimalSeparator != '.') {
        // With ',' as decimal point and '.' as group separator, "1.250" becomes 1250. If '.' is
        // neither separator, the text is refused.
        if (cultureInfo.groupSeparator != '.') throw FormatError("not a number: \"" + digits + "\"");
        digits.erase(digits.find('.'), 1);
    }
    float value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The conversion must use every collected character, so a lone "." or a value outside float's
    // range raises FormatError too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw FormatError("not a number: \"" + digits + "\"");
    return negative ? value * -1.0f : value;
}

// The search goes byte by byte, which works because an ASCII byte never occurs inside a multi-byte
// UTF-8 sequence. The position never passes the size, as substr requires.
std::string Parser::GetSentence(char breakChar) {
    assert(IsAscii(breakChar));
    const std::size_t found = str.find(breakChar, position);
    const std::size_t stop = found == std::string::npos ? str.size() : found;
    std::string sentence = str.substr(position, stop - position);
    position = found == std::string::npos ? str.size() : found + 1;
    return sentence;
}

// An empty line gives "" and the end gives nullopt, so a caller can loop until nullopt without
// stopping at blank lines.
std::optional<std::string> Parser::GetTheRestOfLine() {
    if (IsEnd()) return std::nullopt;
    const std::size_t found = str.find_first_of("\r\n", position);
    if (found == std::string::npos) return GetTheRest();
    std::string line = str.substr(position, found - position);
    position = found + 1;
    // Takes "\r\n" as one break; otherwise the '\n' left behind would read as an extra empty line.
    if (str[found] == '\r' && position < str.size() && str[position] == '\n') ++position;
    return line;
}

std::string Parser::GetTheRest() {
    std::string rest = IsEnd() ? std::string() : str.substr(position);
    position = str.size();
    return rest;
}

// With '/' as break, a fresh parser on "a/b/c" returns "a/b" and leaves "c" to read.
std::string Parser::GetSentenceToLast(char breakChar) {
    assert(IsAscii(breakChar));
    const std::size_t last = str.rfind(breakChar);
    if (last == std::string::npos) return {};
    position = std::min(str.size(), position + last + 1);
    return str.substr(0, last);
}

void Parser::Skip(char breakChar) {
    assert(IsAscii(breakChar));
    const std::size_t found = str.find(breakChar, position);
    position = found == std::string::npos ? str.size() : found + 1;
}

// The opening character must already be taken, as depth starts at 1. After the first "(" of
// "(a(b)c)d", reading stops behind the last ")" and leaves "d". Without a closing character it
// runs to the end.
void Parser::SkipToEnd(char start, char end) {
    assert(IsAscii(start) && IsAscii(end));
    int depth = 1;
    while (!IsEnd()) {
        const char c = str[position++];
        if (c == start)
            ++depth;
        else if (c == end && --depth == 0)
            return;
    }
}

// Int, Byte, Float and GetList get their DataEnd from this check, while Char, Bool and UInt return
// a default at the end.
bool Parser::IsMatching(char c) {
    assert(IsAscii(c));
    if (IsEnd()) throw DataEnd();
    if (str[position] != c) return false;
    ++position;
    return true;
}

int Parser::Count(std::string_view s, char c) {
    int count = 0;
    for (const char x : s)
        count += x == c ? 1 : 0;
    return count;
}
