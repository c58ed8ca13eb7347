// EmailAddress: a strict addr-spec reader.
#include "game/online/account/EmailAddress.h"

#include "game/online/web/Reply.h"

#include <cstring>

namespace Common::Account {

namespace {

bool IsAtext(unsigned char c) {
    if (c >= 0x80) return true; // a byte of a non-ASCII letter (the whole text is checked as UTF-8)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return c != 0 && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

/// atext runs separated by single dots, neither starting nor ending with one.
bool IsDotAtom(std::string_view s) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '.') {
            if (s[i - 1] == '.') return false;
        } else if (!IsAtext(c)) {
            return false;
        }
    }
    return true;
}

/// '"', printable characters or backslash pairs (no line breaks, no bare backslash or quote), '"'.
bool IsQuotedString(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\\') {
            ++i;
            if (i + 1 >= s.size()) return false; // the pair would swallow the closing quote
            const auto escaped = static_cast<unsigned char>(s[i]);
            if (escaped < 0x20 && escaped != '\t') return false;
            if (escaped == 0x7F) return false;
        } else if (c == '"' || c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

/// '[' printable characters other than '[', ']' and '\' ']'.
bool IsDomainLiteral(std::string_view s) {
    if (s.size() < 3 || s.front() != '[' || s.back() != ']') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c <= 0x20 || c == 0x7F || c == '[' || c == ']' || c == '\\') return false;
    }
    return true;
}

} // namespace

bool EmailAddress::IsValid(std::string_view text) {
    if (!Server::Web::Reply::IsValidUtf8(text)) return false;
    // The domain never holds an '@' (a literal cannot either), so the separator is the last one; a quoted
    // local part may hold more.
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos) return false;
    const std::string_view local = text.substr(0, at);
    const std::string_view domain = text.substr(at + 1);
    const bool localOk = IsDotAtom(local) || IsQuotedString(local);
    const bool domainOk = IsDotAtom(domain) || IsDomainLiteral(domain);
    return localOk && domainOk;
}

} // namespace Common::Account
