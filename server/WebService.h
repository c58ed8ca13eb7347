// WebService: the HTTP routes of the two pages, the client-key check and the error replies.
#pragma once

#include "server/ServerStore.h"

#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace server {

/// Stateless apart from the store it is given (not owned; must outlive the server's routes).
class WebService {
public:
    /// `clientKey` is the key shared with the game; its MD5 is what the "hash" field must carry.
    WebService(ServerStore& store, const std::string& clientKey, std::string base);
    /// Adds POST BASE/MantoAccount.php and BASE/Zarn.php, the body limit and the error replies.
    void Register(httplib::Server& http);

private:
    void Handle(const httplib::Request& request, httplib::Response& response, bool accounts);

    ServerStore& store;
    std::string expectedHash;
    std::string base;
};

} // namespace server
