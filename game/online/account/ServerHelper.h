// ServerHelper (account): the sign-in, sign-up and password-reset requests of the account page.
#pragma once

#include "game/online/account/SignUpData.h"
#include "game/online/web/Arguments.h"
#include "game/online/web/Request.h"
#include "game/online/web/WebServer.h"

#include <memory>
#include <string>

namespace Common::Account {

struct ServerHelper {
    /// The connection a request went out on (its form can be read back); null without a web component.
    using Connection = std::shared_ptr<Server::Web::WebServer::Connection>;

    static constexpr const char* page = "MantoAccount";

    /// Field names of the service's account table.
    struct User {
        static constexpr const char* id = "Manto_Account::id";
        static constexpr const char* email = "Manto_Account::email";
        static constexpr const char* nick = "Manto_Account::nick";
        static constexpr const char* passwd = "Manto_Account::passwd";
        static constexpr const char* birthDate = "Manto_Account::birth_date";
        static constexpr const char* lastLogin = "Manto_Account::last_login";
        static constexpr const char* created = "Manto_Account::created";
        static constexpr const char* Name = "Manto_Account";
        static constexpr const char* Prefix = "Manto_Account::";
    };

    /// Each posts through the scene's web component; without one the request is aborted at once (logged).
    /// SignUp and ResetPassword take a form whose checks have passed (the birth date is set).
    static Connection SignIn(std::shared_ptr<Server::Web::Request> request, const std::string& email,
                             const std::string& password);
    static Connection SignUp(std::shared_ptr<Server::Web::Request> request, const SignUpData& data);
    static Connection ResetPassword(std::shared_ptr<Server::Web::Request> request, const SignUpData& data);

    /// The game's own fields of the account requests (none).
    static Server::Web::ArgumentList LocalUserActions() { return {}; }
};

} // namespace Common::Account
