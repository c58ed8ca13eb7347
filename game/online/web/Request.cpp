// Request: completion and abort.
#include "game/online/web/Request.h"

#include "game/ui/Toast.h"

namespace Common::Server::Web {

namespace {
// Ends a request by running its caller's callbacks: Abort when there is no usable reply, Complete
// when a text has arrived. Either kind of failure reaches onFail first and then the more specific
// onAbort or onError. Constructors that take no error callback use this toast function as onError.
void ShowToast(const std::string& message) {
    Toast::Show(message, Toast::Kind::Error);
}
} // namespace

Request::Request() : onError(ShowToast) {}
Request::Request(OpenConnectionStatus openConnectionStatus)
    : openConnectionStatus(std::move(openConnectionStatus)), onError(ShowToast) {}
Request::Request(std::function<void(const std::string&)> onError) : onError(std::move(onError)) {}
Request::Request(OpenConnectionStatus openConnectionStatus, std::function<void(const std::string&)> onError)
    : openConnectionStatus(std::move(openConnectionStatus)), onError(std::move(onError)) {}

void Request::Abort() {
    if (aborted) return;
    // Set before the callbacks run, so one that calls Abort again returns at once instead of
    // recursing.
    aborted = true;
    if (onFail) onFail();
    if (onAbort) onAbort();
}

void Request::Complete(const std::string& text) {
    if (!text.empty() && text.front() == '\n') {
        if (onFail) onFail();
        // For "\nfull" onError receives "full". An empty text is no error and goes to onComplete.
        if (onError) onError(text.substr(1));
        return;
    }
    if (onComplete) onComplete(Response(text));
}

} // namespace Common::Server::Web
