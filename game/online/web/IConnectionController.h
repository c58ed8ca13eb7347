// IConnectionController: a progress display that a web connection drives.
#pragma once

#include <string>

namespace Common::Server::Web {

class IConnectionController {
public:
    virtual ~IConnectionController() = default;
    /// The request has ended: remove the progress display.
    virtual void CloseConnectionStatus() = 0;
    /// Show a connection error message ("Internet Connection Error", "Connection Timeout").
    virtual void ThrowConnectionError(const std::string& error) = 0;
    /// Show the progress, 0 to 1.
    virtual void UpdateConnectionStatus(float progress) = 0;
};

} // namespace Common::Server::Web
