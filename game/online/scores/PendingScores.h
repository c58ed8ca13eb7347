// PendingScores: the records the online score tables have not received yet. A record made while offline,
// signed out, or while the service fails is kept in the profile (the best score of each section only)
// and sent at the next successful sign-in or start; an entry leaves the profile only when the service
// has taken it, and a section already on its way is not sent again meanwhile.
#pragma once

#include <functional>
#include <map>
#include <set>

class PendingScores {
public:
    /// Section id (1 to 72) to score (game-time milliseconds; lower is better).
    using Table = std::map<int, int>;

    /// The kept records, read from the profile (a malformed entry is dropped, logged).
    static Table Load();
    /// Keeps the record unless the section already keeps a better one; then sends what is kept.
    static void Submit(int mapId, int score);
    /// Sends every kept record not already on its way, when a player is signed in.
    static void Flush();
    /// Sections whose record is on its way.
    static const std::set<int>& InFlight() { return inFlight; }
    /// Flush runs after every successful sign-in.
    static void InstallServices();
    /// Forgets what is on its way (tests).
    static void Reset() { inFlight.clear(); }

private:
    static void Save(const Table& table);
    static inline std::set<int> inFlight;
};
