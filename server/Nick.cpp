// Nick: NFKC normalisation, case folding and the characters a nick may not hold (ICU).
#include "server/Nick.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace server {

// Turns a typed nick into its display form and its uniqueness key, or into a message for the
// player. The text is normalised first and the checks run on the result, so they judge what would
// be stored and not what was typed. The key is made last, from the accepted form.
platform::Result<NickForms> NormaliseNick(std::string_view typed, std::size_t maxBytes) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    const icu::Normalizer2* folded = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) return platform::Error{"Nick can't contain special symbols"};
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(typed.data(), static_cast<int32_t>(typed.size())));
    icu::UnicodeString shown = nfkc->normalize(text, status);
    if (U_FAILURE(status)) return platform::Error{"Nick can't contain special symbols"};

    bool previousSpace = false;
    // Steps by code point, since a character above U+FFFF takes two UTF-16 units; adding 1 would
    // land inside it.
    for (int32_t i = 0; i < shown.length(); i = shown.moveIndex32(i, 1)) {
        UChar32 c = shown.char32At(i);
        switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_UNASSIGNED:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return platform::Error{"Nick can't contain special symbols"};
        default:
            break;
        }
        // Default-ignorable characters (variation selectors, fillers) show as nothing.
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return platform::Error{"Nick can't contain special symbols"};
        const bool space = u_isUWhiteSpace(c) || u_charType(c) == U_SPACE_SEPARATOR;
        // NFKC has already turned a no-break or ideographic space into a plain one, which passes.
        // This refuses spaces it leaves alone, such as U+1680.
        if (space && c != U' ') return platform::Error{"Nick can't contain special symbols"};
        if (space && (i == 0 || previousSpace))
            return platform::Error{"Nick cannot begin with a space or hold two in a row"};
        previousSpace = space;
    }
    if (previousSpace) return platform::Error{"Nick cannot end with a space"};
    if (shown.isEmpty()) return platform::Error{"Nick cannot be empty"};

    NickForms forms;
    shown.toUTF8String(forms.shown);
    // Full-width "Ａｎｎａ" is shown as "Anna" and gets the key "anna", the same as a typed "ANNA".
    icu::UnicodeString key = folded->normalize(shown, status);
    if (U_FAILURE(status)) return platform::Error{"Nick can't contain special symbols"};
    key.toUTF8String(forms.key);
    // Counts UTF-8 bytes of the shown form, not characters: "é" counts as two.
    if (forms.shown.size() > maxBytes)
        return platform::Error{"Nick is longer than " + std::to_string(maxBytes) + " bytes"};
    return forms;
}

} // namespace server
