// WWWForm: form fields and their application/x-www-form-urlencoded body.
#include "platform/net/WWWForm.h"

namespace platform {

// Fields are stored unescaped; escaping happens in Encode, so fields() shows the text as it was
// given.
void WWWForm::AddField(std::string name, std::string value) {
    list.push_back({std::move(name), std::move(value)});
}

void WWWForm::AddField(std::string name, long long value) {
    list.push_back({std::move(name), std::to_string(value)});
}

std::string WWWForm::EscapeComponent(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Each byte yields at least one character, so this is the minimum; an escaped byte takes
    // three.
    out.reserve(text.size());
    for (char c : text) {
        // Plain char may be signed, and a negative value would index outside hex. As unsigned, the
        // byte 0xC3 gives indexes 12 and 3, so "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string WWWForm::Encode() const {
    std::string body;
    for (const Field& field : list) {
        // The '=' makes body non-empty after the first pair, even for an empty name and value, so
        // later pairs do get their '&'.
        if (!body.empty()) body += '&';
        body += EscapeComponent(field.name);
        body += '=';
        body += EscapeComponent(field.value);
    }
    return body;
}

} // namespace platform
