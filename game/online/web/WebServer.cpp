// WebServer: the connection routine, time-out and aborts.
#include "game/online/web/WebServer.h"

#include "game/core/AppServices.h"
#include "game/core/Device.h"
#include "game/online/web/Reply.h"
#include "platform/core/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/os/Digest.h"
#include "platform/os/Log.h"
#include "platform/os/Settings.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace Common::Server::Web {

// Posts requests and follows each one in a coroutine, frame by frame, until it is answered, fails,
// times out or is aborted. CreateConnection builds the form, tracks the connection and starts
// Begin, which opens the display, checks the network, posts, polls and passes the extracted reply
// to the request. An abort from elsewhere only marks the request and cancels the post; the loop
// sees the mark and leaves without calling back again. The routine shares ownership of its
// connection, so dropping it from the tracked list does not destroy it in the middle of a step.
WebServer::Connection::Connection(std::string page, std::shared_ptr<Request> request,
                                  const ArgumentList& arguments)
    : page(std::move(page)), request(std::move(request)) {
    // The service recognises the game's own clients by the digest of the shared key.
    form.AddField("hash", platform::Md5Hex(platform::Settings::GetString("clientKey")));
    ArgumentContainer(arguments).Write(form);
}

void WebServer::Connection::Abort(AbortReason reason) {
    if (reason != AbortReason::Cancelation) {
        if (IConnectionController* display = controller.get()) {
            display->CloseConnectionStatus();
            display->ThrowConnectionError(ReasonText(reason));
        }
    }
    request->Abort();
    // There is no post yet when the abort comes before sending, as it does without an internet
    // connection.
    if (www) www->Abort();
}

std::string WebServer::ReasonText(AbortReason reason) {
    const char* name = reason == AbortReason::InternetConnectionError ? "InternetConnectionError"
                       : reason == AbortReason::ConnectionTimeout     ? "ConnectionTimeout"
                                                                      : "Cancelation";
    std::string text;
    for (const char* c = name; *c; ++c) {
        // A space goes before each capital but the first, so "ConnectionTimeout" becomes
        // "Connection Timeout".
        if (c != name && std::isupper(static_cast<unsigned char>(*c))) text += ' ';
        text += *c;
    }
    return text;
}

std::string WebServer::Address(const std::string& page) {
    return platform::Settings::GetString("webBaseAddress") + "/" + page + ".php";
}

void WebServer::Awake() {
    main = this;
    // The hook looks up Main when it is called instead of capturing this instance, so it does
    // nothing once none is registered.
    AppServices::abortWebConnections = [] {
        if (WebServer* server = Main()) server->AbortAllConnections();
    };
}

void WebServer::OnDestroy() {
    // The routines stop with this component; their callers still hear that their requests ended.
    AbortAllConnections();
    // If another instance has registered itself since, its registration and hook must stay.
    if (main.get() == this) {
        main.reset();
        AppServices::abortWebConnections = nullptr;
    }
}

std::shared_ptr<WebServer::Connection> WebServer::CreateConnection(const std::string& page,
                                                                   std::shared_ptr<Request> request,
                                                                   const ArgumentList& arguments) {
    assert(request && "CreateConnection: a request is needed");
    auto connection = std::make_shared<Connection>(page, std::move(request), arguments);
    // Tracked before the routine starts, because the first step runs inside StartRoutine and may
    // already end the connection and call Forget.
    connections.push_back(connection);
    // On an inactive or dying web component no routine runs: the request ends at once, as aborted,
    // instead of waiting for ever.
    if (!StartRoutine(Begin(connection))) {
        Forget(connection.get());
        connection->Abort(AbortReason::Cancelation);
    }
    return connection;
}

std::shared_ptr<WebServer::Connection> WebServer::CreateConnection(const std::string& page,
                                                                   std::shared_ptr<Request> request,
                                                                   const CommandBuilder& commandBuilder,
                                                                   ArgumentList arguments) {
    // The script and the queries are copied into arguments here, so later changes to the builder
    // do not reach this connection.
    arguments.push_back(commandBuilder.Command());
    arguments.push_back(commandBuilder.Queries());
    return CreateConnection(page, std::move(request), arguments);
}

void WebServer::AbortAllConnections() {
    // Moved out before the loop because Abort runs callbacks, and one that creates a connection
    // would change the member during the iteration. A connection made that way is tracked as usual
    // and not aborted by this call.
    const auto open = std::move(connections);
    connections.clear();
    for (const auto& connection : open)
        connection->Abort(AbortReason::Cancelation);
}

void WebServer::Forget(const Connection* connection) {
    std::erase_if(connections, [&](const auto& c) { return c.get() == connection; });
}

platform::Routine WebServer::Begin(std::shared_ptr<Connection> connection) {
    // The reference stays valid across suspensions: the coroutine keeps its own copy of the
    // connection pointer, and the connection holds the request.
    Request& request = *connection->request;
    // The display is opened before the network check so that the missing connection can be
    // reported on it.
    if (request.openConnectionStatus) connection->controller = request.openConnectionStatus();

    if (!Device::InternetConnection()) {
        connection->Abort(AbortReason::InternetConnectionError);
        Forget(connection.get());
        co_return;
    }

    platform::WWWForm www;
    for (const auto& [name, value] : connection->form.Fields())
        www.AddField(name, value);
    connection->www = platform::WebRequest::Post(Address(connection->page), www);
    // Real time, whatever clock the frames follow: a headless run's virtual frames do not count.
    const auto sent = std::chrono::steady_clock::now();

    for (;;) {
        platform::WebRequest& post = *connection->www;
        if (post.isDone() || request.Aborted()) {
            // An aborted request has already run its callbacks, so it only leaves the loop.
            if (!request.Aborted()) {
                if (IConnectionController* display = connection->controller.get())
                    display->CloseConnectionStatus();
                // Starting from the fallback lets a failed post and a reply without markers end
                // the same way, in the abort below.
                std::string extract(Reply::fallback);
                if (post.state() == platform::WebRequest::State::Done)
                    extract = Reply::Extract(post.text());
                else
                    platform::Log::Warning("web request to " + post.url() + " failed: " + post.error());
                if (extract == Reply::fallback) {
                    if (post.state() == platform::WebRequest::State::Done)
                        platform::Log::Warning("web reply of " + post.url() +
                                               " is not a reply of the service");
                    // The request is aborted directly, not through the connection: the display is
                    // already closed and gets no error message for a bad reply.
                    request.Abort();
                } else {
                    request.Complete(extract);
                }
            }
            break;
        }
        // The mean of both directions: upload 1 with download 0.5 shows 0.75.
        if (IConnectionController* display = connection->controller.get())
            display->UpdateConnectionStatus((post.uploadProgress() + post.downloadProgress()) / 2.0f);
        // Checked only while the post is unfinished, so a reply that is ready at this step is
        // still used even if the time has run out. After a time-out the loop waits one more frame
        // and then leaves through the aborted branch.
        if (std::chrono::duration<float>(std::chrono::steady_clock::now() - sent).count() > timeoutSeconds)
            connection->Abort(AbortReason::ConnectionTimeout);
        co_await platform::WaitForEndOfFrame{};
    }
    // Callers may keep the connection to read its form, so the post is released here and not left
    // to live as long as they do.
    connection->www.reset();
    Forget(connection.get());
}

} // namespace Common::Server::Web
