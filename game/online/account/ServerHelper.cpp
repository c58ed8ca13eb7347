// ServerHelper (account): building the account requests.
#include "game/online/account/ServerHelper.h"

#include "game/online/web/ControlPanel.h"
#include "game/online/web/WebServer.h"
#include "platform/os/Log.h"

#include <cassert>

namespace Common::Account {

using namespace Server::Web;

namespace {

// Turns account data into posts to one page of the service. The three public calls each build
// their own named fields and hand them to Post, which appends the control header for the action,
// then the local fields if asked, and opens the connection. Results come back through the
// request's callbacks; the returned connection is null when there is no web component.
ServerHelper::Connection Post(std::shared_ptr<Request> request, ArgumentList arguments,
                              const std::string& serverAction, bool withLocalActions) {
    for (auto& argument : ControlPanel::GetHeader(serverAction))
        arguments.push_back(std::move(argument));
    if (withLocalActions)
        for (auto& argument : ServerHelper::LocalUserActions())
            arguments.push_back(std::move(argument));
    WebServer* server = WebServer::Main();
    if (!server) {
        platform::Log::Error("account request '" + serverAction + "' without a web component");
        // The request is still held here, because it is moved on only in the CreateConnection call
        // below.
        request->Abort();
        return nullptr;
    }
    return server->CreateConnection(ServerHelper::page, std::move(request), arguments);
}

} // namespace

ServerHelper::Connection ServerHelper::SignIn(std::shared_ptr<Request> request, const std::string& email,
                                              const std::string& password) {
    return Post(std::move(request), {Arg(User::email, email), Arg(User::passwd, password)}, "signIn", true);
}

ServerHelper::Connection ServerHelper::SignUp(std::shared_ptr<Request> request, const SignUpData& data) {
    assert(data.BirthDate() && "SignUp: the form's checks must have passed");
    // Where asserts are compiled out, value_or turns an unset date into an empty field instead of
    // reading an empty optional.
    return Post(std::move(request),
                {Arg(User::email, data.Email()), Arg(User::nick, data.Nick()),
                 Arg(User::passwd, data.Password()), Arg(User::birthDate, data.BirthDate().value_or(""))},
                "signUp", true);
}

ServerHelper::Connection ServerHelper::ResetPassword(std::shared_ptr<Request> request,
                                                     const SignUpData& data) {
    assert(data.BirthDate() && "ResetPassword: the form's checks must have passed");
    // Leaves out the nick and passes false for the local fields; as LocalUserActions is empty,
    // that flag currently changes nothing in what is sent.
    return Post(std::move(request),
                {Arg(User::email, data.Email()), Arg(User::passwd, data.Password()),
                 Arg(User::birthDate, data.BirthDate().value_or(""))},
                "resetPassword", false);
}

} // namespace Common::Account
