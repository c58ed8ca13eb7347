// WebServer: the long-lived component that posts each request and follows it frame by frame.
#pragma once

#include "game/online/web/Arguments.h"
#include "game/online/web/CommandBuilder.h"
#include "game/online/web/Form.h"
#include "game/online/web/IConnectionController.h"
#include "game/online/web/Request.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class WebRequest;
}

namespace Common::Server::Web {

/// One instance, registered in `Main()` while it exists; it installs the abort at quit
/// (AppServices::abortWebConnections) and removes it when it goes. Every connection it makes is tracked
/// until its routine ends, so the abort at quit reaches only requests still open.
class WebServer : public platform::Component {
public:
    /// Seconds of real (unscaled) time a request may take before it is given up.
    static constexpr float connectionTimeout = 12.0f;

    enum class AbortReason { InternetConnectionError = 0, ConnectionTimeout = 1, Cancelation = 2 };

    /// One request in flight: the caller's request, the progress display it opened, the form (built when
    /// the connection is made) and the post.
    class Connection {
    public:
        Connection(std::string page, std::shared_ptr<Request> request, const ArgumentList& arguments);

        const std::shared_ptr<Request>& GetRequest() const { return request; }
        const Form& GetForm() const { return form; }
        const std::string& Page() const { return page; }
        /// Tells the display (for any reason but Cancelation: closed, then the reason's words), aborts the
        /// request and cancels the post if one was sent.
        void Abort(AbortReason reason);

    private:
        friend class WebServer;
        std::string page;
        std::shared_ptr<Request> request;
        platform::Ref<IConnectionController> controller;
        Form form;
        std::shared_ptr<platform::WebRequest> www;
    };

    static WebServer* Main() { return main.get(); }

    /// Makes a connection (the form is built at once) and starts its routine, whose first step runs now.
    std::shared_ptr<Connection> CreateConnection(const std::string& page, std::shared_ptr<Request> request,
                                                 const ArgumentList& arguments);
    /// The same with the builder's "commands" and query fields appended after `arguments`.
    std::shared_ptr<Connection> CreateConnection(const std::string& page, std::shared_ptr<Request> request,
                                                 const CommandBuilder& commandBuilder,
                                                 ArgumentList arguments);
    /// Aborts every open connection with Cancelation and forgets them.
    void AbortAllConnections();

    std::size_t OpenConnections() const { return connections.size(); }

    /// The page's address: the `webBaseAddress` setting, "/", the page, ".php".
    static std::string Address(const std::string& page);
    /// The words a player reads for a reason: "Internet Connection Error", "Connection Timeout".
    static std::string ReasonText(AbortReason reason);

    /// Test seam: the time-out this instance applies (the game always keeps connectionTimeout).
    float timeoutSeconds = connectionTimeout;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine Begin(std::shared_ptr<Connection> connection);
    void Forget(const Connection* connection);

    std::vector<std::shared_ptr<Connection>> connections;
    static inline platform::Ref<WebServer> main;
};

} // namespace Common::Server::Web
