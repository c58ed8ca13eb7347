// Request: a caller's callbacks for one web request, and how its outcome reaches them.
#pragma once

#include "game/online/web/IConnectionController.h"
#include "game/online/web/Response.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace Common::Server::Web {

/// Belongs to its caller (shared with the connection that follows it) and serves one connection.
/// Callbacks run on the main thread inside a connection's step; one that is not set is skipped.
class Request {
public:
    using OpenConnectionStatus = std::function<platform::Ref<IConnectionController>()>;

    /// Errors go to the scene's toast.
    Request();
    explicit Request(OpenConnectionStatus openConnectionStatus);
    explicit Request(std::function<void(const std::string&)> onError);
    Request(OpenConnectionStatus openConnectionStatus, std::function<void(const std::string&)> onError);

    /// Called once when the connection starts; empty for a request without a progress display.
    const OpenConnectionStatus openConnectionStatus;
    std::function<void()> onAbort;
    std::function<void(const Response&)> onComplete;
    std::function<void(const std::string&)> onError;
    /// Called on every failure: abort or error reply.
    std::function<void()> onFail;

    bool Aborted() const { return aborted; }
    /// Marks the request aborted (only once: a second abort calls nothing), then onFail and onAbort.
    void Abort();
    /// A text that begins with a line feed is the service's error: onFail, then onError with the rest.
    /// Otherwise onComplete with a Response holding the text.
    void Complete(const std::string& text);

private:
    bool aborted = false;
};

} // namespace Common::Server::Web
