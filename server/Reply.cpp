// Reply: the text of a page's answer, the useful part wrapped between the protocol's markers.
#include "server/Reply.h"

#include "server/Protocol.h"

namespace server {

std::string Reply(std::string_view text) {
    std::string out;
    out.reserve(startMarker.size() + text.size() + endMarker.size());
    out.append(startMarker).append(text).append(endMarker);
    return out;
}

std::string ErrorReply(std::string_view message) {
    std::string text = "\n";
    text.append(message);
    return Reply(text);
}

} // namespace server
