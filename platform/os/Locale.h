// Locale: the device's regional settings for reading dates and changing letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A calendar date (proleptic Gregorian): year, month 1-12, day 1-31.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    /// "yyyy-MM-dd" (the year with at least four digits).
    std::string ToIsoString() const;
    bool operator==(const Date&) const = default;
};

class Locale {
public:
    /// The device's locale name ("en_US", "pl_PL"...) from LC_ALL / LC_TIME / LANG, "en_US" when unset or
    /// "C".
    static std::string Device();

    /// Reads `text` as a date the way a person of `locale` writes one: the locale's short, medium, long and
    /// full date forms, and the ISO form "yyyy-MM-dd". Leading and trailing spaces are allowed; anything
    /// else after the date, an impossible date (month 13, 31 February) or an empty text is nullopt.
    static std::optional<Date> ParseDate(std::string_view text, const std::string& locale);

    /// The UTF-8 text lower-cased by the language rules of `locale` (Turkish dotted and dotless i...).
    /// Invalid UTF-8 bytes become U+FFFD.
    static std::string ToLower(std::string_view text, const std::string& locale);
    /// One code point lower-cased by the locale's rules when that gives exactly one code point; else the
    /// simple (context-free) lower case.
    static char32_t ToLower(char32_t c, const std::string& locale);

    static bool IsLetter(char32_t c);
    static bool IsUpper(char32_t c);
};

} // namespace platform
