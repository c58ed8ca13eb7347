// Reply: the text of a page's answer, the useful part wrapped between the protocol's markers.
#pragma once

#include <string>
#include <string_view>

namespace server {

/// A successful reply: `text` between the start and end markers.
std::string Reply(std::string_view text);
/// An error reply: a line feed and `message` between the markers (the game shows the message).
std::string ErrorReply(std::string_view message);

} // namespace server
