// StringUtils: readable text from identifier names ("ConnectionTimeout" -> "Connection Timeout").
#include "game/util/StringUtils.h"

#include <cassert>

namespace MyUtils {

std::string StringUtils::AddSpaceBetweenCapitalLetters(std::string_view text) {
    assert(!text.empty());
    std::string result;
    // At most one space is added per character, so twice the length always suffices.
    result.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Capitals in a run are split too: "GPSLost" becomes "G P S Lost". Testing i > 0 first
        // keeps text[i - 1] in range.
        if (i > 0 && c >= 'A' && c <= 'Z' && text[i - 1] != ' ') result += ' ';
        result += c;
    }
    return result;
}

bool StringUtils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The loop indexes b by a's length, so unequal sizes must leave here.
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

} // namespace MyUtils
