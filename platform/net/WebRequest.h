// WebRequest: one form post in flight, advanced by PumpAll() once per frame and never blocking the caller.
#pragma once

#include "platform/net/WWWForm.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

/// Life of a request: InProgress until the reply has fully arrived (Done), the transfer failed or the
/// reply was refused (Failed), or Abort() was called (Aborted). End states never change again.
/// All calls are made on the main thread. PumpAll() holds its own reference while a request is in
/// progress, so a post runs to its end even when the caller lets go of it; Abort() or AbortAll() stop it.
class WebRequest {
public:
    enum class State { InProgress, Done, Failed, Aborted };

    /// Replies larger than this fail ("the reply is larger than ...").
    static constexpr std::size_t maxResponseBytes = 4u * 1024u * 1024u;

    /// Starts posting `form` to `url` at once and returns without waiting. `https://` addresses are
    /// verified (certificate and host name); `http://` is only allowed to loopback hosts (127.0.0.0/8,
    /// [::1], localhost): any other address comes back already Failed, with no connection made.
    /// Redirects are not followed (a 3xx reply fails).
    static std::shared_ptr<WebRequest> Post(std::string url, const WWWForm& form);

    /// Advances every request in progress without blocking (call once per frame on the main thread).
    static void PumpAll();
    /// Aborts every request in progress (at shutdown).
    static void AbortAll();

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    State state() const { return current; }
    /// True in any end state: Done, Failed or Aborted.
    bool isDone() const { return current != State::InProgress; }
    /// 0..1 as the form is sent; 1 when Done. A failed or aborted request keeps the last value.
    float uploadProgress() const { return upload; }
    /// 0..1 as the reply arrives; 1 when Done. Without a known length it stays 0 until the end.
    float downloadProgress() const { return download; }
    /// The HTTP status of the reply; 0 when no reply was received.
    long responseCode() const { return status; }
    /// The reply's body (also kept for an HTTP error status); "" before the end.
    const std::string& text() const { return body; }
    /// Why the request Failed or was Aborted, written for the player: "" when Done or in progress.
    const std::string& error() const { return message; }
    const std::string& url() const { return address; }

    /// Stops the transfer; the state becomes Aborted (a request already ended keeps its state).
    void Abort();

    struct Transfer; ///< the transfer's library state (private to WebRequest.cpp)

private:
    WebRequest() = default;
    friend struct Transfer;

    void Finish(State end, std::string why);

    std::string address;
    State current = State::InProgress;
    float upload = 0.0f;
    float download = 0.0f;
    long status = 0;
    std::string body;
    std::string message;
    std::unique_ptr<Transfer> transfer;
};

} // namespace platform
