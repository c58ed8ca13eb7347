// WebRequest: form posts on one libcurl multi handle, advanced without blocking by PumpAll().
#include "platform/net/WebRequest.h"

#include "platform/core/Result.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cassert>
#include <cstring>
#include <curl/curl.h>
#include <vector>

namespace platform {

// Owns what curl needs for one post. curl holds pointers to postBody and errorText, so a Transfer
// must stay at one address while the easy handle exists; moving the unique_ptr that holds it is
// fine. Finish() destroys it, so a request that has ended has none.
struct WebRequest::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;              ///< curl reads the body from here while sending
    char errorText[CURL_ERROR_SIZE]{}; ///< curl's own detail of a failure
    bool tooLarge = false;             ///< the reply went over maxResponseBytes
    std::string host;                  ///< for messages
    CURLM* multi = nullptr;            ///< the multi handle `easy` was added to; null before

    // The order is fixed: the easy handle leaves the multi handle before it is cleaned up, and the
    // header list is freed last because the easy handle refers to it until then. A Transfer that
    // was never added has a null multi and skips the first step.
    ~Transfer() {
        if (easy && multi) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    /// curl's callbacks, with access to the request's fields.
    static std::size_t Append(WebRequest& request, const char* data, std::size_t bytes);
    static int Progress(WebRequest& request, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                        curl_off_t upNow);
    /// Stops the transfer without changing the request's state (at exit).
    static void Release(WebRequest& request) { request.transfer.reset(); }
};

namespace {

/// The multi handle and the requests in progress. Requests are kept alive here until they end, so a post
/// runs to its end even when the caller lets go of it.
struct Registry {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> active;

    // Callers may still hold requests that outlive this registry, so emptying the list alone would
    // leave their easy handles attached to a multi handle that is gone.
    ~Registry() {
        // At exit: the transfers are stopped before the multi handle goes; nothing is logged any more.
        for (const auto& request : active)
            WebRequest::Transfer::Release(*request);
        active.clear();
        if (multi) curl_multi_cleanup(multi);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

CURLM* Multi() {
    Registry& registry = TheRegistry();
    if (!registry.multi) {
        // The static runs curl_global_init once and remembers its result: after a failure each
        // later call returns null. A failed curl_multi_init is tried again on the next call, since
        // registry.multi is still null.
        static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (init == CURLE_OK) registry.multi = curl_multi_init();
    }
    return registry.multi;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

/// 127.0.0.0/8, ::1 (curl gives IPv6 hosts in brackets) and the name localhost, which curl resolves to
/// loopback by itself without asking DNS.
bool IsLoopbackHost(std::string host) {
    host = Lower(std::move(host));
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        // inet_pton wants the bare address, so "[::1]" is cut to "::1".
        std::string inner = host.substr(1, host.size() - 2);
        in6_addr v6{};
        if (inet_pton(AF_INET6, inner.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

struct Target {
    std::string scheme;
    std::string host;
};

// Lets curl's own parser split the URL, so the checks in Post() judge the same host that the
// transfer will use.
Result<Target> ParseTarget(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return Error{"out of memory"};
    // The error stands unless both scheme and host are obtained below.
    Result<Target> result = Error{"\"" + url + "\" is not a valid web address"};
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            result = Target{Lower(scheme), host};
        // curl allocated these strings, so curl_free releases them; it accepts null for a part
        // that was not obtained.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return result;
}

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    return WebRequest::Transfer::Append(*request, data, size * count);
}

} // namespace

// Counts the bytes that really arrive, so the limit holds even when the server announces no
// length. The test comes before the append, so body never exceeds maxResponseBytes. An easy handle
// must not be removed from inside its own callback, so this only sets the flag and leaves Finish()
// to PumpAll().
std::size_t WebRequest::Transfer::Append(WebRequest& request, const char* data, std::size_t bytes) {
    if (request.body.size() + bytes > maxResponseBytes) {
        request.transfer->tooLarge = true;
        return 0; // curl stops the transfer with a write error
    }
    request.body.append(data, bytes);
    return bytes;
}

int WebRequest::Transfer::Progress(WebRequest& request, curl_off_t downTotal, curl_off_t downNow,
                                   curl_off_t upTotal, curl_off_t upNow) {
    // curl passes 0 for a total it does not know, so an unannounced size gets past here and is
    // left to Append().
    if (downTotal > curl_off_t(maxResponseBytes)) {
        request.transfer->tooLarge = true;
        return 1; // stop before the body arrives
    }
    // The test avoids dividing by zero and keeps the last fraction while the total is unknown.
    if (upTotal > 0) request.upload = std::clamp(float(double(upNow) / double(upTotal)), 0.0f, 1.0f);
    if (downTotal > 0) request.download = std::clamp(float(double(downNow) / double(downTotal)), 0.0f, 1.0f);
    return 0;
}

namespace {

int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
    auto* request = static_cast<WebRequest*>(user);
    return WebRequest::Transfer::Progress(*request, downTotal, downNow, upTotal, upNow);
}

// Whole megabytes, rounded down: 1.5 MB reads "1 MB".
std::string SizeText(std::size_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

} // namespace

// Never returns null. A post that cannot start comes back already Failed with its message, so
// callers look at the state in either case. The checks on the address come first, before curl is
// started or the form encoded.
std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WWWForm& form) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->address = std::move(url);

    Result<Target> target = ParseTarget(request->address);
    if (!target) {
        request->Finish(State::Failed, target.error());
        return request;
    }
    // Plain http is accepted only for this machine; other hosts would receive the form
    // unencrypted.
    if (target->scheme == "http" && !IsLoopbackHost(target->host)) {
        request->Finish(State::Failed, "plain http is refused for " + target->host +
                                           ": the address must start with https://");
        return request;
    }
    if (target->scheme != "http" && target->scheme != "https") {
        request->Finish(State::Failed, "\"" + target->scheme + "\" addresses are not supported");
        return request;
    }
    CURLM* multi = Multi();
    if (!multi) {
        request->Finish(State::Failed, "the network library could not be started");
        return request;
    }

    // Stays in this local until curl has accepted the handle, so the early returns below free
    // everything.
    auto transfer = std::make_unique<Transfer>();
    transfer->host = target->host;
    // Encoded now, so the caller may change or drop the form as soon as Post() returns.
    transfer->postBody = form.Encode();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        request->Finish(State::Failed, "the network library could not be started");
        return request;
    }
    // No "Expect: 100-continue" wait on larger forms; the body is UTF-8.
    transfer->headers = curl_slist_append(nullptr, "Expect:");
    transfer->headers = curl_slist_append(transfer->headers,
                                          "Content-Type: application/x-www-form-urlencoded; charset=utf-8");

    CURL* easy = transfer->easy;
    WebRequest* self = request.get();
    curl_easy_setopt(easy, CURLOPT_URL, request->address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without redirects, the address checked above is the one contacted, and a 3xx answer reaches
    // PumpAll() as an ordinary reply that it reports as a failure.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which would be unsafe with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Limits the connection phase only, not the time the reply takes.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying the text, so postBody must not change from here on.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer->postBody.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // Refuses a reply whose announced length is too large; Append() covers replies without one.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
    // A raw pointer is enough: the registry holds the request until Finish(), which destroys the
    // transfer first.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, self);
    // curl calls the progress function only when NOPROGRESS is 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, self);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets PumpAll() find the request from the easy handle in curl's message.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, self);

    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        request->Finish(State::Failed, "the request could not be started");
        return request;
    }
    // Set only after the add succeeded, so the destructor never removes a handle that was not
    // added.
    transfer->multi = multi;
    request->transfer = std::move(transfer);
    // Must come before PumpAll(), which returns at once while the list is empty.
    TheRegistry().active.push_back(request);
    // Starts connecting now (a non-blocking step), so the post is under way before the next frame.
    PumpAll();
    // The request may already have ended here, for example when the connection failed immediately.
    return request;
}

// Moves every transfer on by what is possible without waiting, then finishes those that curl
// reports as done. Requests advance only through this call, so it has to be repeated while any are
// in progress.
void WebRequest::PumpAll() {
    Registry& registry = TheRegistry();
    // Reads registry.multi instead of calling Multi(), so pumping without requests does not start
    // curl.
    if (!registry.multi || registry.active.empty()) return;
    int running = 0;
    curl_multi_perform(registry.multi, &running);

    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(registry.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        assert(request && request->transfer);
        // Copied out because the message is no longer valid once Finish() removes the handle. For
        // the same reason the status is read and the texts are built before Finish() is called.
        const CURLcode code = msg->data.result;
        Transfer& transfer = *request->transfer;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request->status);

        // Tested first: a stop by Append() or Progress() reaches here as a write or callback
        // error, which would otherwise be reported as a general failure.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            request->Finish(State::Failed, "the reply from " + transfer.host + " is larger than " +
                                               SizeText(maxResponseBytes));
        } else if (code != CURLE_OK) {
            // curl does not fill errorText for every failure; the general text for the code stands
            // in.
            std::string detail = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
            std::string why;
            switch (code) {
            case CURLE_COULDNT_RESOLVE_HOST:
                why = "the server " + transfer.host + " could not be found (DNS lookup failed)";
                break;
            case CURLE_COULDNT_CONNECT:
                why = "the connection to " + transfer.host + " was refused or could not be made";
                break;
            case CURLE_OPERATION_TIMEDOUT:
                why = "the connection to " + transfer.host + " timed out";
                break;
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_ISSUER_ERROR:
            case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            case CURLE_SSL_INVALIDCERTSTATUS:
                why = "the secure connection to " + transfer.host + " failed (TLS)";
                break;
            case CURLE_GOT_NOTHING:
                why = "the server " + transfer.host + " closed the connection without a reply";
                break;
            default:
                why = "the request to " + transfer.host + " failed";
                break;
            }
            request->Finish(State::Failed, why + ": " + detail);
        } else if (request->status < 200 || request->status > 299) {
            std::string why = "the server " + transfer.host + " answered with HTTP status " +
                              std::to_string(request->status);
            if (request->status >= 300 && request->status <= 399) why += " (redirects are not followed)";
            request->Finish(State::Failed, why);
        } else {
            // The callback may never have reported full progress, for instance when the reply had
            // no announced length.
            request->upload = 1.0f;
            request->download = 1.0f;
            request->Finish(State::Done, "");
        }
    }
}

void WebRequest::AbortAll() {
    // Abort() takes each request off the list; a copy keeps them alive until the loop is over.
    std::vector<std::shared_ptr<WebRequest>> requests = TheRegistry().active;
    for (const auto& request : requests)
        request->Abort();
}

void WebRequest::Abort() {
    // Makes a second call, or one after the end, harmless and keeps the assert in Finish() true.
    if (current != State::InProgress) return;
    Finish(State::Aborted, "the request was aborted");
}

// Defined here because destroying the transfer needs the complete Transfer type.
WebRequest::~WebRequest() = default;

// The single way out of InProgress, taken once per request. State and message are set before the
// transfer is torn down. Only failures are logged, not aborts.
void WebRequest::Finish(State end, std::string why) {
    assert(current == State::InProgress && end != State::InProgress);
    current = end;
    message = std::move(why);
    if (end == State::Failed) Log::Warning("web request to " + address + ": " + message);
    // Detaches the handle from curl, so no callback can reach this request afterwards. Does
    // nothing when Post() failed before handing over a transfer.
    transfer.reset();
    // Last: dropping the registry's reference may destroy this request when nobody else holds it.
    Registry& registry = TheRegistry();
    auto found = std::find_if(registry.active.begin(), registry.active.end(),
                              [this](const std::shared_ptr<WebRequest>& r) { return r.get() == this; });
    // Requests that failed inside Post() before being registered are not in the list.
    if (found != registry.active.end()) {
        // Moving the reference out first lets erase complete before the request can be destroyed.
        // After keep.reset() this object may be gone, so no member may be used below it.
        std::shared_ptr<WebRequest> keep = std::move(*found);
        registry.active.erase(found);
        keep.reset();
    }
}

} // namespace platform
