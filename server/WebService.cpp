// WebService: the HTTP routes of the two pages, the client-key check and the error replies.
#include "server/WebService.h"

#include "platform/os/Digest.h"
#include "server/Form.h"
#include "server/Pages.h"
#include "server/Protocol.h"
#include "server/Reply.h"

#include <httplib.h>
#include <sodium.h>

namespace server {
namespace {

constexpr const char* replyType = "text/html; charset=utf-8";

// Compares in constant time so that the reply's timing tells nothing about the key.
bool SameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

WebService::WebService(ServerStore& store, const std::string& clientKey, std::string base)
    : store(store), expectedHash(platform::Md5Hex(clientKey)), base(std::move(base)) {}

void WebService::Register(httplib::Server& http) {
    http.set_payload_max_length(maxBodyBytes);
    // Headers and body go out as separate writes: without this each reply waits for a delayed ACK.
    http.set_tcp_nodelay(true);
    http.Post(base + "/" + std::string(accountPage),
              [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r, true); });
    http.Post(base + "/" + std::string(scorePage),
              [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r, false); });
    // Unknown pages, wrong methods and oversized bodies still get a reply the game can show.
    http.set_error_handler([](const httplib::Request&, httplib::Response& r) {
        const char* message = r.status == 404   ? "Unknown page"
                              : r.status == 413 ? "The request is too large"
                                                : "Bad request";
        r.set_content(ErrorReply(message), replyType);
    });
}

void WebService::Handle(const httplib::Request& request, httplib::Response& response, bool accounts) {
    auto reply = [&](std::string text) { response.set_content(std::move(text), replyType); };
    const std::string type = request.get_header_value("Content-Type");
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0)
        return reply(ErrorReply("malformed form: expected application/x-www-form-urlencoded"));
    Form form(request.params);
    // The key is checked before anything else is looked at: strangers learn nothing about the form.
    auto hash = form.Text(hashField, 64);
    if (!hash || !SameHash(*hash, expectedHash)) return reply(ErrorReply("This client is not allowed"));
    if (!form.Malformed().empty()) return reply(ErrorReply(form.Malformed()));
    reply(accounts ? AccountPage(form, store) : ScorePage(form, store));
}

} // namespace server
