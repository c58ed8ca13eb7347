// PendingScores: the profile's list and its sending.
#include "game/online/scores/PendingScores.h"

#include "game/online/account/MantoAccount.h"
#include "game/online/scores/ServerHelper.h"
#include "game/online/web/Request.h"
#include "game/persistence/Cells.h"
#include "game/persistence/Storage.h"
#include "platform/os/Log.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

// Keeps scores still to be sent in one profile string such as "12:3400;40:2900", map id before
// score, where a lower score is better. Submit stores a score before Flush tries to send it, so
// one made while signed out stays for a later sign-in. Flush sends what Load returns, and a
// completed request removes its entry. The ids in inFlight are skipped, so a map is not sent twice
// at the same time.
bool ReadInt(std::string_view text, int& out) {
    // Parsing must reach the end of the text: "12x" stops at the x and is refused, as are an empty
    // text and a number too large for int.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

} // namespace

PendingScores::Table PendingScores::Load() {
    Table table;
    std::string_view text;
    const std::string stored = Storage::Get(StringCell::PendingScores);
    text = stored;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t colon = entry.find(':');
        int mapId = 0, score = 0;
        if (colon == std::string_view::npos || !ReadInt(entry.substr(0, colon), mapId) ||
            !ReadInt(entry.substr(colon + 1), score) || mapId < 1 || mapId > 72 || score <= 0) {
            platform::Log::Warning("pending scores: the entry \"" + std::string(entry) + "\" is dropped");
            continue;
        }
        auto [it, added] = table.emplace(mapId, score);
        // "5:900;5:850" leaves 850 for map 5, because emplace does not overwrite an existing
        // entry.
        if (!added && score < it->second) it->second = score;
    }
    return table;
}

void PendingScores::Save(const Table& table) {
    std::string text;
    for (const auto& [mapId, score] : table) {
        if (!text.empty()) text += ';';
        text += std::to_string(mapId) + ":" + std::to_string(score);
    }
    Storage::Set(StringCell::PendingScores, text);
}

void PendingScores::Submit(int mapId, int score) {
    if (mapId < 1 || mapId > 72 || score <= 0) return;
    Table table = Load();
    auto [it, added] = table.emplace(mapId, score);
    if (!added) {
        if (it->second <= score) return; // a better one is already kept (and will be sent)
        it->second = score;
    }
    Save(table);
    // Flush reads the list from storage again, so it must follow Save.
    Flush();
}

void PendingScores::Flush() {
    if (!MantoAccount::isSignedIn) return;
    for (const auto& [mapId, score] : Load()) {
        // A better score stored while its map is in flight is skipped here and waits for a later
        // Flush.
        if (inFlight.contains(mapId)) continue;
        inFlight.insert(mapId);
        auto request = std::make_shared<Common::Server::Web::Request>([](const std::string& error) {
            platform::Log::Info("pending scores: not sent (" + error + "); kept for later");
        });
        const int id = mapId, sent = score;
        request->onComplete = [id, sent](const Common::Server::Web::Response&) {
            inFlight.erase(id);
            // Read afresh because Submit may have changed the list: with 900 sent and 850 stored
            // since, 850 stays.
            Table now = Load();
            // Only the record that went out leaves: a better one made meanwhile stays to be sent.
            if (auto it = now.find(id); it != now.end() && it->second == sent) {
                now.erase(it);
                Save(now);
            }
        };
        request->onFail = [id] { inFlight.erase(id); };
        ServerHelper::SetHighscore(request, mapId, score);
    }
}

void PendingScores::InstallServices() {
    MantoAccount::onSignIn = [] { Flush(); };
}
