// Nick: the form a nick is stored and shown in, and the key that makes it unique.
#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace server {

struct NickForms {
    std::string shown; ///< NFKC: look-alike compatibility forms (full-width letters, ligatures) unified
    std::string key;   ///< NFKC of the case fold: two nicks with the same key are the same player's
};

/// Refuses (with a message for the player) a nick with control or format characters (bidi overrides,
/// zero-width joiners and spaces), unassigned or private-use characters, other spaces than one plain
/// space between words, a leading or trailing space, or more than `maxBytes` bytes once normalised.
/// `typed` must be valid UTF-8.
platform::Result<NickForms> NormaliseNick(std::string_view typed, std::size_t maxBytes);

} // namespace server
