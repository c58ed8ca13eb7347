// Utf8: decoding and editing UTF-8 by code points, tolerant of invalid bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t replacement = 0xFFFD;

/// The code point at `pos`, advancing `pos` past it. An invalid or truncated sequence, an overlong form, a
/// surrogate or a value above U+10FFFF yields U+FFFD and advances by one byte. pos < text.size().
char32_t Next(std::string_view text, std::size_t& pos);
/// Appends the UTF-8 form of `cp` (invalid values append U+FFFD).
void Append(std::string& out, char32_t cp);
/// Code points in the text as Next counts them.
int Count(std::string_view text);
/// Byte offset of code point number `index` (clamped to the end).
std::size_t OffsetOf(std::string_view text, int index);
/// The text cut to at most `maxCodePoints` code points (whole code points only).
std::string_view Truncate(std::string_view text, int maxCodePoints);

} // namespace platform::utf8
