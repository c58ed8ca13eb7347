// Reply: the text of a page's answer, the useful part wrapped between the protocol's markers, and the
// HTTP reply that carries it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

/// What goes back for one request. Every reply with markers has status 200: the game reads a service
/// message only from a 200 reply. A passing failure (the store busy or down, the service overloaded, a
/// limit reached) is 503 without markers: the game treats it as a connection failure, shows no
/// service message and keeps the player's saved sign-in.
struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/html; charset=utf-8";
    int retryAfterSeconds = 0;                                ///< sent as Retry-After when above 0
    std::vector<std::pair<std::string, std::string>> headers; ///< any further header fields
};

/// A successful reply: `text` between the start and end markers.
std::string Reply(std::string_view text);
/// An error reply: a line feed and `message` between the markers (the game shows the message).
std::string ErrorReply(std::string_view message);

/// A 200 reply of `text` between the markers.
HttpReply Marked(std::string_view text);
/// A 200 reply of the service's message for the player.
HttpReply MarkedError(std::string_view message);
/// A passing failure: 503, no markers, to be tried again after `retryAfterSeconds`.
HttpReply Unavailable(int retryAfterSeconds = 1);

} // namespace server
