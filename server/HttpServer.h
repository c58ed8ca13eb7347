// HttpServer: the service's HTTP/1.1 front. A few event threads read every request under fixed bounds
// (header bytes and fields, a body of a stated length only, a deadline per request, idle and per-address
// limits) before any page code sees it, so no connection can hold memory or a thread for long.
#pragma once

#include "platform/core/Result.h"
#include "server/Reply.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace server {

struct HttpLimits {
    std::size_t maxHeaderBytes = 8 * 1024; ///< request line and header lines together
    std::size_t maxHeaderFields = 32;
    std::size_t maxBodyBytes = 8 * 1024; ///< a game request is a few hundred bytes
    /// An open connection with no request begun is closed after this.
    std::chrono::milliseconds idleTimeout{5000};
    /// From a request's first byte to its last; a slow sender is cut off, however steady.
    std::chrono::milliseconds requestTimeout{5000};
    int keepAliveRequests = 100;    ///< requests served on one connection before it is closed
    int connectionsPerAddress = 32; ///< open connections from one client address
    int maxConnections = 20000;     ///< open connections in all
    int backlog = 1024;             ///< listen queue of connections not yet accepted
};

/// A request whose headers and body passed the limits. Only the body carries form fields: the query
/// part of the target is kept apart and only read by pages that are opened by a link (GET).
struct HttpRequest {
    std::string method;
    std::string path;  ///< the target up to '?'
    std::string query; ///< the target after '?', without it
    std::string contentType;
    std::string body;
    std::string address; ///< the client: the peer, or the address a trusted proxy forwarded
};

class HttpServer {
public:
    /// Sends the reply of one request; callable from any thread, once.
    using Respond = std::function<void(HttpReply)>;
    /// Called on an event thread for every request that passed the limits; it must not block (long
    /// work goes to a pool) and must call `respond` exactly once.
    using Handler = std::function<void(HttpRequest&& request, Respond respond)>;
    /// The reply to a request refused before it reached the handler (too large, bad encoding, ...).
    using Refusal = std::function<HttpReply(const std::string& message)>;

    /// `trustedProxies`: peer addresses whose X-Forwarded-For names the client (a TLS-terminating
    /// proxy in front of the service); the per-address connection cap does not apply to them.
    HttpServer(HttpLimits limits, Handler handler, Refusal refusal, std::vector<std::string> trustedProxies);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Serves HTTPS with this certificate chain and key (PEM files) instead of plain HTTP.
    platform::Status UseTls(const std::string& certFile, const std::string& keyFile);
    /// Binds and listens; the port (the chosen one when `port` is 0).
    platform::Result<int> Listen(const std::string& address, int port);
    /// Serves on `threads` event threads until Stop(); the calling thread is one of them.
    void Run(int threads);
    /// Stops serving; callable from any thread.
    void Stop();

    struct State; ///< the event loop, the listener and the connection counts (HttpServer.cpp)

private:
    std::unique_ptr<State> state;
};

} // namespace server
