// WebService: the routes of the two pages, the client-key check, and which pool runs each request.
#include "server/WebService.h"

#include "platform/os/Digest.h"
#include "server/Form.h"
#include "server/Protocol.h"

#include <sodium.h>

namespace server {
namespace {

// Compares in constant time so that the reply's timing tells nothing about the key.
bool SameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

WebService::WebService(PageServices services, const std::string& clientKey, ServiceOptions options)
    : services(services), expectedHash(platform::Md5Hex(clientKey)), options(std::move(options)),
      hashing(this->options.hashThreads, static_cast<std::size_t>(this->options.hashQueue)),
      scores(this->options.storeThreads, static_cast<std::size_t>(this->options.storeQueue)) {}

HttpReply WebService::Refusal(const std::string& message) {
    return MarkedError(message);
}

void WebService::Stop() {
    hashing.Stop();
    scores.Stop();
}

void WebService::Handle(HttpRequest&& request, HttpServer::Respond respond) {
    const std::string accounts = options.base + "/" + std::string(accountPage);
    const std::string scoreTable = options.base + "/" + std::string(scorePage);
    const bool isAccounts = request.path == accounts;
    if (!isAccounts && request.path != scoreTable) return respond(MarkedError("Unknown page"));

    // The link of a password-reset mail: a page for the browser, not the game.
    if (isAccounts &&
        (request.method == "GET" || request.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) &&
        IsResetLink(request)) {
        auto work = [this, request = std::move(request), respond]() mutable {
            respond(ResetLinkPage(request, services));
        };
        if (!hashing.TryPost(std::move(work))) respond(Unavailable(5));
        return;
    }
    if (request.method != "POST") return respond(MarkedError("Unknown page"));
    if (request.contentType.rfind("application/x-www-form-urlencoded", 0) != 0)
        return respond(MarkedError("malformed form: expected application/x-www-form-urlencoded"));
    // Only the body's fields count: the query part of the address is never read for the game's pages.
    Form form(ParseUrlEncoded(request.body));
    // The key is checked before anything else is looked at: strangers learn nothing about the form.
    auto hash = form.Text(hashField, 64);
    if (!hash || !SameHash(*hash, expectedHash)) return respond(MarkedError("This client is not allowed"));
    if (!form.Malformed().empty()) return respond(MarkedError(form.Malformed()));

    auto work = [this, form = std::move(form), address = std::move(request.address), isAccounts, respond] {
        PageContext context{services, address};
        respond(isAccounts ? AccountPage(form, context) : ScorePage(form, context));
    };
    // Every account action hashes a password (an unknown address too, so that timing tells nothing).
    WorkPool& pool = isAccounts ? hashing : scores;
    if (!pool.TryPost(std::move(work))) respond(Unavailable(isAccounts ? 5 : 1));
}

} // namespace server
