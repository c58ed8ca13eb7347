// ServerHelper (scores): building the score requests.
#include "game/online/scores/ServerHelper.h"

#include "game/online/account/MantoAccount.h"
#include "game/online/web/ControlPanel.h"
#include "game/online/web/WebServer.h"
#include "platform/os/Log.h"

using namespace Common::Server::Web;

// Builds the form arguments for fetching and sending a section's score and hands them to the web
// component. The user id and section id come first, then the score when one is sent, then the
// header fields. Without a web component the request is aborted and null is returned, so a caller
// learns of the failure through its callbacks and must check the connection before using it.
std::shared_ptr<const IArgument> ServerHelper::GetUserId() {
    return Arg(Score::user_id, MantoAccount::isSignedIn ? MantoAccount::local.id : -1);
}

ServerHelper::Connection ServerHelper::GetHighscore(std::shared_ptr<Request> request, int mapId) {
    return CreateConnection(std::move(request), "getHighscore", {GetUserId(), Arg(Score::map_id, mapId)});
}

ServerHelper::Connection ServerHelper::SetHighscore(std::shared_ptr<Request> request, int mapId, int time) {
    // `get` has to be passed here, because SetAndGetHighscore defaults it to true.
    return SetAndGetHighscore(std::move(request), mapId, time, false);
}

ServerHelper::Connection ServerHelper::SetAndGetHighscore(std::shared_ptr<Request> request, int mapId,
                                                          int time, bool get) {
    ArgumentList arguments = {GetUserId(), Arg(Score::map_id, mapId), Arg(Score::value, time)};
    // The action is "setHighscore" with or without `get`; only the extra field added below tells
    // the two requests apart.
    for (auto& argument : ControlPanel::GetHeader("setHighscore"))
        arguments.push_back(std::move(argument));
    if (get) arguments.push_back(Arg("get", 1));
    WebServer* server = WebServer::Main();
    if (!server) {
        platform::Log::Error("score request without a web component");
        request->Abort();
        return nullptr;
    }
    return server->CreateConnection(page, std::move(request), arguments);
}

ServerHelper::Connection ServerHelper::CreateConnection(std::shared_ptr<Request> request,
                                                        const std::string& serverAction,
                                                        ArgumentList arguments) {
    for (auto& argument : ControlPanel::GetHeader(serverAction))
        arguments.push_back(std::move(argument));
    WebServer* server = WebServer::Main();
    if (!server) {
        platform::Log::Error("score request '" + serverAction + "' without a web component");
        // onFail and onAbort run inside this call, before the caller has received any return
        // value.
        request->Abort();
        return nullptr;
    }
    return server->CreateConnection(page, std::move(request), arguments);
}
