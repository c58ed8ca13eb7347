// Form: the fields of one posted form, read with the checks every page applies.
#include "server/Form.h"

#include <charconv>

namespace server {

// Equal names keep their posted order in the multimap and emplace never overwrites, so the first
// value of a repeated name stays readable. A repeat shows only in Malformed(), which names just
// the first one found.
Form::Form(const std::multimap<std::string, std::string>& fields) {
    for (const auto& [name, value] : fields) {
        if (!values.emplace(name, value).second && malformed.empty()) {
            // The name comes from the client, so it is quoted only when clean and at most 64 bytes
            // long; otherwise "?" stands in.
            malformed = "malformed form: the field " + (IsCleanText(name) && name.size() <= 64 ? name : "?") +
                        " is given twice";
        }
    }
}

bool Form::Has(std::string_view name) const {
    return values.find(name) != values.end();
}

// A field that is present but empty fails here although Has() is true for it. Length is tested
// before content, so the scan covers at most maxBytes bytes.
platform::Result<std::string> Form::Text(std::string_view name, std::size_t maxBytes) const {
    auto found = values.find(name);
    if (found == values.end()) return platform::Error{"missing field " + std::string(name)};
    const std::string& value = found->second;
    if (value.empty()) return platform::Error{"empty field " + std::string(name)};
    if (value.size() > maxBytes)
        return platform::Error{"field " + std::string(name) + " is longer than " + std::to_string(maxBytes) +
                               " bytes"};
    if (!IsCleanText(value))
        return platform::Error{"field " + std::string(name) + " holds control characters or invalid UTF-8"};
    return value;
}

platform::Result<int> Form::Int(std::string_view name) const {
    // Eleven bytes fit the longest 32-bit value, "-2147483648".
    auto text = Text(name, 11);
    if (!text) return platform::Error{text.error()};
    const std::string& s = *text;
    int value = 0;
    // Overflow comes back in ec: "2147483648" passes the length limit but fails here. For "12x" ec
    // is clear, but end stops at the 'x'.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars takes no '+' and no spaces; it must consume everything.
    if (ec != std::errc() || end != s.data() + s.size())
        return platform::Error{"field " + std::string(name) + " is not a decimal integer"};
    return value;
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in one pass and never rescans its output, so "%2541" becomes "%41", not "A". The result
// can hold any byte, even NUL; Form::Text checks it later.
std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // "%4a" gives 4 * 16 + 10 = 74, the letter 'J'.
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

// Splits before decoding, so an escaped "%26" or "%3D" stays data and does not act as a separator.
std::multimap<std::string, std::string> ParseUrlEncoded(std::string_view body) {
    std::multimap<std::string, std::string> fields;
    while (!body.empty()) {
        auto end = body.find('&');
        std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (pair.empty()) continue;
        // Only the first '=' separates: "a=b=c" gives the value "b=c". A pair without one becomes
        // a name with an empty value.
        auto eq = pair.find('=');
        if (eq == std::string_view::npos)
            fields.emplace(Decode(pair), std::string());
        else
            fields.emplace(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
    }
    return fields;
}

bool IsCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        if ((c & 0xe0) == 0xc0) {
            length = 2;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // Rejects a sequence cut off by the end of the text and keeps the loop below within
        // bounds.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (cc & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8; C1 controls are controls.
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum is indexed by sequence length: C0 AF decodes to 0x2F, below the 0x80
        // required of two bytes.
        if (code < minimum[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
        // C1 controls take two bytes in UTF-8, so the single-byte test above misses them: C2 85
        // decodes to 0x85.
        if (code >= 0x80 && code <= 0x9f) return false;
        i += length;
    }
    return true;
}

} // namespace server
