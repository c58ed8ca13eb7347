// ScorePage: posting a player's best score of a section and reading the section's table.
#include "platform/os/Log.h"
#include "server/Pages.h"
#include "server/Protocol.h"

#include <ctime>

namespace server {
namespace {

HttpReply StoreFailure(const std::string& detail) {
    platform::Log::Error("zarn-server: " + detail);
    return Unavailable(2);
}

platform::Result<int> MapId(const Form& form) {
    auto id = form.Int(mapIdField);
    if (id && (*id < firstMapId || *id > lastMapId)) return platform::Error{"Unknown map"};
    return id;
}

// One line per row: place, tab, score, tab, nick, line feed; best first.
HttpReply Table(ServerStore& store, int mapId) {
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
    return Marked(text);
}

HttpReply GetHighscore(const Form& form, PageContext& context) {
    // The user id is sent by every score request (-1 when nobody is signed in); reading needs none.
    auto user = form.Int(userIdField);
    if (!user) return MarkedError(user.error());
    auto map = MapId(form);
    if (!map) return MarkedError(map.error());
    return Table(*context.services.store, *map);
}

HttpReply SetHighscore(const Form& form, PageContext& context) {
    auto user = form.Int(userIdField);
    if (!user) return MarkedError(user.error());
    auto map = MapId(form);
    if (!map) return MarkedError(map.error());
    auto value = form.Int(valueField);
    if (!value) return MarkedError(value.error());
    // Half the platinum time of the section is faster than anybody drives it.
    if (*value <= 0 || *value > maxScore ||
        *value < context.services.rules->minimum[static_cast<std::size_t>(*map)])
        return MarkedError("Impossible score");
    bool get = false;
    if (form.Has(getField)) {
        auto flag = form.Int(getField);
        if (!flag || (*flag != 0 && *flag != 1)) return MarkedError("field get is neither 0 nor 1");
        get = *flag == 1;
    }
    if (*user <= 0) return MarkedError("Sign in to post a score");
    Guards& guards = *context.services.guards;
    const std::string addressKey = AddressKey(context.address);
    const auto now = LimitClock::now();
    if (!guards.scoreByAddress.Take(addressKey, now) ||
        !guards.scoreByPlayer.Take(std::to_string(*user), now))
        return Unavailable(10);
    ServerStore& store = *context.services.store;
    // The protocol carries no token: a score counts only from where its player signed in lately.
    auto signedIn = store.SignedIn(*user, addressKey, static_cast<std::int64_t>(std::time(nullptr)));
    if (!signedIn) return StoreFailure(signedIn.error());
    if (!*signedIn) return MarkedError("Sign in again to post a score");
    if (auto kept = store.KeepBest(*user, *map, *value); !kept) return StoreFailure(kept.error());
    return get ? Table(store, *map) : Marked("OK");
}

} // namespace

HttpReply ScorePage(const Form& form, PageContext& context) {
    auto action = form.Text(actionField, maxFieldBytes);
    if (!action) return MarkedError(action.error());
    if (*action == "getHighscore") return GetHighscore(form, context);
    if (*action == "setHighscore") return SetHighscore(form, context);
    return MarkedError("Unknown action");
}

} // namespace server
