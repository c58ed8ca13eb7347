// EmailAddress: whether a text is exactly one bare mail address (local part, at sign, domain).
#pragma once

#include <string_view>

namespace Common::Account {

struct EmailAddress {
    /// True when the whole text is an addr-spec: a local part (dot-atom or quoted string), '@', and a domain
    /// (dot-atom or a bracketed literal). No display name, no angle brackets, no comments, no spaces around
    /// it. Characters outside 7-bit ASCII are allowed where letters are (international addresses), but the
    /// text must be valid UTF-8.
    static bool IsValid(std::string_view text);
};

} // namespace Common::Account
