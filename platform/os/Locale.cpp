// Locale: ICU's date formats and case mapping.
#include "platform/os/Locale.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace platform {

std::string Date::ToIsoString() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string Locale::Device() {
    // LC_TIME stands where Application::SystemLanguage has LC_MESSAGES, so the date format can
    // differ from the language of the texts.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        // The territory stays because date order depends on it: "pl_PL.UTF-8" becomes "pl_PL".
        locale = locale.substr(0, locale.find_first_of(".@"));
        // Leaves the loop rather than trying the next variable: LC_ALL=C overrides LANG=de_DE and
        // gives "en_US".
        if (locale == "C" || locale == "POSIX") break;
        return locale;
    }
    return "en_US";
}

namespace {

std::optional<Date> TryFormat(icu::DateFormat& format, const icu::UnicodeString& text) {
    // A lenient parse would roll 31 February over into March instead of failing.
    format.setLenient(false);
    icu::ParsePosition position(0);
    const UDate when = format.parse(text, position);
    // The error index stays -1 unless parsing failed, and the index tells where it stopped:
    // "2024-05-01x" stops at 10 of 11 and is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The clone carries the format's time zone, so the fields are read in the zone the text was
    // parsed in; another zone could give the day before or after.
    std::unique_ptr<icu::Calendar> calendar(format.getCalendar()->clone());
    calendar->setTime(when, status);
    const int year = calendar->get(UCAL_EXTENDED_YEAR, status);
    // ICU counts months from 0, so January comes back as 0.
    const int month = calendar->get(UCAL_MONTH, status) + 1;
    const int day = calendar->get(UCAL_DATE, status);
    // One check covers the calls above, as ICU functions do nothing once the status holds a
    // failure.
    if (U_FAILURE(status)) return std::nullopt;
    return Date{year, month, day};
}

} // namespace

std::optional<Date> Locale::ParseDate(std::string_view text, const std::string& locale) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    unicode.trim();
    if (unicode.isEmpty()) return std::nullopt;
    const icu::Locale where(locale.c_str());
    // The UTC calendar keeps the date from shifting at a daylight-saving change.
    std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    // The first style that reads the whole text wins, so the locale settles ambiguous dates:
    // "03/04/2024" is 4 March in en_US and 3 April in en_GB.
    const icu::DateFormat::EStyle styles[] = {icu::DateFormat::kShort, icu::DateFormat::kMedium,
                                              icu::DateFormat::kLong, icu::DateFormat::kFull};
    for (const auto style : styles) {
        std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, where));
        if (!format) continue;
        format->setTimeZone(*utc);
        if (auto date = TryFormat(*format, unicode)) return date;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Tried last, so the ISO form counts only when none of the locale's own forms fits.
    icu::SimpleDateFormat iso(icu::UnicodeString("yyyy-MM-dd"), where, status);
    if (U_FAILURE(status)) return std::nullopt;
    iso.setTimeZone(*utc);
    return TryFormat(iso, unicode);
}

std::string Locale::ToLower(std::string_view text, const std::string& locale) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    // Lower-casing the whole string lets ICU look at neighbouring letters, as for the Greek final
    // sigma, and the result may differ in length.
    unicode.toLower(icu::Locale(locale.c_str()));
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

char32_t Locale::ToLower(char32_t c, const std::string& locale) {
    icu::UnicodeString unicode(static_cast<UChar32>(c));
    unicode.toLower(icu::Locale(locale.c_str()));
    // In English, U+0130 lower-cases to "i" plus a combining dot, two code points, so the simple
    // mapping gives plain "i". Turkish rules give one, which is returned here.
    if (unicode.countChar32() == 1) return static_cast<char32_t>(unicode.char32At(0));
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

bool Locale::IsLetter(char32_t c) {
    return u_isalpha(static_cast<UChar32>(c));
}
bool Locale::IsUpper(char32_t c) {
    return u_isupper(static_cast<UChar32>(c));
}

} // namespace platform
