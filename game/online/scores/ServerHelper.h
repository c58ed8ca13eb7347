// ServerHelper (scores): sending a section's record and fetching its online score table.
#pragma once

#include "game/online/web/Arguments.h"
#include "game/online/web/Request.h"
#include "game/online/web/WebServer.h"

#include <memory>
#include <string>

struct ServerHelper {
    /// The connection a request went out on (its form can be read back); null without a web component.
    using Connection = std::shared_ptr<Common::Server::Web::WebServer::Connection>;

    static constexpr const char* page = "Zarn";

    /// Field names of the service's score table.
    struct Score {
        static constexpr const char* user_id = "Zarn_MOB_Score::user_id";
        static constexpr const char* map_id = "Zarn_MOB_Score::map_id";
        static constexpr const char* value = "Zarn_MOB_Score::value";
        static constexpr const char* Name = "Zarn_MOB_Score";
        static constexpr const char* Prefix = "Zarn_MOB_Score::";
    };
    /// Field names of the game's user table (the score requests send none of them).
    struct User {
        static constexpr const char* id = "Zarn_MOB_User::id";
        static constexpr const char* last_login = "Zarn_MOB_User::last_login";
        static constexpr const char* created = "Zarn_MOB_User::created";
        static constexpr const char* record_version = "Zarn_MOB_User::record_version";
        static constexpr const char* record = "Zarn_MOB_User::record";
        static constexpr const char* Name = "Zarn_MOB_User";
        static constexpr const char* Prefix = "Zarn_MOB_User::";
    };

    /// `mapId` is Info's section id, 1 to 72; `time` a score in game-time milliseconds.
    static Connection GetHighscore(std::shared_ptr<Common::Server::Web::Request> request, int mapId);
    static Connection SetHighscore(std::shared_ptr<Common::Server::Web::Request> request, int mapId,
                                   int time);
    static Connection SetAndGetHighscore(std::shared_ptr<Common::Server::Web::Request> request, int mapId,
                                         int time, bool get = true);
    /// The signed-in player's local account id, or -1 when nobody is signed in.
    static std::shared_ptr<const Common::Server::Web::IArgument> GetUserId();
    /// Posts `arguments` and the header for `serverAction` to the score page; without a web component the
    /// request is aborted at once (logged).
    static Connection CreateConnection(std::shared_ptr<Common::Server::Web::Request> request,
                                       const std::string& serverAction,
                                       Common::Server::Web::ArgumentList arguments);
};
