// StringUtils: readable text from identifier names ("ConnectionTimeout" -> "Connection Timeout").
#pragma once

#include <string>
#include <string_view>

namespace MyUtils {

struct StringUtils {
    /// A space before every ASCII upper-case letter after the first character, unless a space is
    /// already before it. `text` must not be empty.
    static std::string AddSpaceBetweenCapitalLetters(std::string_view text);
    /// The same text when ASCII letters are compared without case (names and keys typed on a command line).
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

} // namespace MyUtils
