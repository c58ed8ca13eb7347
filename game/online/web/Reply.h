// Reply: the useful part of a page's downloaded text, between its two markers.
#pragma once

#include <string>
#include <string_view>

namespace Common::Server::Web {

struct Reply {
    static constexpr std::string_view startMarker = "<!--START-->";
    static constexpr std::string_view endMarker = "<!--END-->";
    /// What a reply without both markers reads as; a request whose extract is this text is aborted.
    static constexpr std::string_view fallback = "B\xC5\x82\xC4\x85"
                                                 "d";

    /// The text between the end of the first start marker and the first end marker after it, or the
    /// fallback text when either marker is missing. An extract that is not valid UTF-8 also reads as the
    /// fallback: every caller treats the reply as text, and a broken one is a failed request.
    static std::string Extract(std::string_view downloaded);
    /// The text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
    static bool IsValidUtf8(std::string_view text);
};

} // namespace Common::Server::Web
