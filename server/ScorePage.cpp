// ScorePage: posting a player's best score of a section and reading the section's table.
#include "platform/os/Log.h"
#include "server/Pages.h"
#include "server/Protocol.h"
#include "server/Reply.h"

namespace server {
namespace {

std::string StoreFailure(const std::string& detail) {
    platform::Log::Error("zarn-server: " + detail);
    return ErrorReply("The service cannot answer now, please try again later");
}

platform::Result<int> MapId(const Form& form) {
    auto id = form.Int(mapIdField);
    if (id && (*id < firstMapId || *id > lastMapId)) return platform::Error{"Unknown map"};
    return id;
}

// One line per row: place, tab, score, tab, nick, line feed; best first.
std::string Table(ServerStore& store, int mapId) {
    auto rows = store.Table(mapId, tableRows);
    if (!rows) return StoreFailure(rows.error());
    std::string text;
    for (const ScoreRow& row : *rows)
        text.append(std::to_string(row.place))
            .append("\t")
            .append(std::to_string(row.value))
            .append("\t")
            .append(row.nick)
            .append("\n");
    return Reply(text);
}

std::string GetHighscore(const Form& form, ServerStore& store) {
    // The user id is sent by every score request (-1 when nobody is signed in); reading needs none.
    auto user = form.Int(userIdField);
    if (!user) return ErrorReply(user.error());
    auto map = MapId(form);
    if (!map) return ErrorReply(map.error());
    return Table(store, *map);
}

std::string SetHighscore(const Form& form, ServerStore& store) {
    auto user = form.Int(userIdField);
    if (!user) return ErrorReply(user.error());
    auto map = MapId(form);
    if (!map) return ErrorReply(map.error());
    auto value = form.Int(valueField);
    if (!value) return ErrorReply(value.error());
    if (*value <= 0 || *value > maxScore) return ErrorReply("Impossible score");
    bool get = false;
    if (form.Has(getField)) {
        auto flag = form.Int(getField);
        if (!flag || (*flag != 0 && *flag != 1)) return ErrorReply("field get is neither 0 nor 1");
        get = *flag == 1;
    }
    if (*user <= 0) return ErrorReply("Sign in to post a score");
    auto exists = store.AccountExists(*user);
    if (!exists) return StoreFailure(exists.error());
    if (!*exists) return ErrorReply("Unknown account");
    if (auto kept = store.KeepBest(*user, *map, *value); !kept) return StoreFailure(kept.error());
    return get ? Table(store, *map) : Reply("OK");
}

} // namespace

std::string ScorePage(const Form& form, ServerStore& store) {
    auto action = form.Text(actionField, maxFieldBytes);
    if (!action) return ErrorReply(action.error());
    if (*action == "getHighscore") return GetHighscore(form, store);
    if (*action == "setHighscore") return SetHighscore(form, store);
    return ErrorReply("Unknown action");
}

} // namespace server
