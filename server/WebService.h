// WebService: the routes of the two pages, the client-key check, and which pool runs each request.
#pragma once

#include "server/HttpServer.h"
#include "server/Pages.h"
#include "server/WorkPool.h"

#include <string>

namespace server {

struct ServiceOptions {
    std::string base;     ///< folder of the pages: "" or "/Develop"
    int hashThreads = 1;  ///< password hashing (64 MiB and tens of milliseconds each)
    int hashQueue = 16;   ///< account requests waiting for a hashing thread; more get 503
    int storeThreads = 4; ///< score requests
    int storeQueue = 4096;
};

/// Holds the pools; the store and the other parts of `context` are not owned and must outlive it.
class WebService {
public:
    /// `clientKey` is the key shared with the game; its MD5 is what the "hash" field must carry.
    WebService(PageServices services, const std::string& clientKey, ServiceOptions options);

    /// The HTTP front's handler: routes, checks the key and queues the page's work.
    void Handle(HttpRequest&& request, HttpServer::Respond respond);
    /// The reply to a request the front refused before reading it.
    static HttpReply Refusal(const std::string& message);
    /// Finishes the queued work and stops the pools (before the HTTP front goes).
    void Stop();

private:
    PageServices services;
    std::string expectedHash;
    ServiceOptions options;
    // Sign-ins and sign-ups wait only for each other: a flood of them never delays a score.
    WorkPool hashing;
    WorkPool scores;
};

} // namespace server
