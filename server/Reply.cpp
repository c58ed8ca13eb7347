// Reply: the text of a page's answer, the useful part wrapped between the protocol's markers.
#include "server/Reply.h"

#include "server/Protocol.h"

namespace server {

std::string Reply(std::string_view text) {
    std::string out;
    // The three sizes add up to the exact final length, so the appends below never have to grow
    // the buffer.
    out.reserve(startMarker.size() + text.size() + endMarker.size());
    out.append(startMarker).append(text).append(endMarker);
    return out;
}

std::string ErrorReply(std::string_view message) {
    // The line feed sits inside the markers, ahead of the message, and is all that sets an error
    // apart from a success; text handed straight to Reply must therefore not begin with one.
    std::string text = "\n";
    text.append(message);
    return Reply(text);
}

} // namespace server

namespace server {

HttpReply Marked(std::string_view text) {
    HttpReply reply;
    reply.body = Reply(text);
    return reply;
}

HttpReply MarkedError(std::string_view message) {
    // The status stays at its default of 200, because the game would not read the message from any
    // other reply.
    HttpReply reply;
    reply.body = ErrorReply(message);
    return reply;
}

HttpReply Unavailable(int retryAfterSeconds) {
    HttpReply reply;
    reply.status = 503;
    reply.body = "The service is busy, try again later\n";
    reply.contentType = "text/plain; charset=utf-8";
    reply.retryAfterSeconds = retryAfterSeconds;
    return reply;
}

} // namespace server
