// SignInResponseData: the nick and local account of a sign-in reply ("nick\tid").
#pragma once

#include "game/online/account/LocalAccount.h"
#include "game/online/web/Response.h"

#include <string>

namespace Common::Account {

struct SignInResponseData {
    /// The nick is the text up to the first tab; the digits after it are the local account id.
    explicit SignInResponseData(const Server::Web::Response& response);

    std::string nick;
    LocalAccount localAccount;
};

} // namespace Common::Account
