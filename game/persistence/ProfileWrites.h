// ProfileWrites: the game's side of the preferences store. Every write the game makes goes through here,
// so that a store that refuses a write (read-only file, full disk, another program holding its lock) never
// stops the game: the player is told once, the value is kept and the write is tried again later.
#pragma once

#include "platform/io/PlayerPrefs.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A write the store refuses is kept in memory (in the order the writes came) and reads see it, so the
/// game carries on with what it wrote. Kept writes are tried again, in order, before the next write and by
/// Retry() (the quit sequence calls it last); a later write of the same key replaces the kept value. The
/// first refused write of a run of failures calls `onFailure` once with "Your progress could not be saved:
/// <reason>"; once everything is written again the next failure is reported again. After a Busy failure
/// (another program holding the lock) writes are not tried for `busyPause` seconds of real time, so the
/// game does not wait for the lock again and again. Main thread only.
class ProfileWrites {
public:
    /// Shows the player the failure message (the application controller installs a toast); without it
    /// the message is only logged.
    static inline std::function<void(const std::string&)> onFailure;
    /// Real seconds after a Busy failure during which writes are kept without being tried.
    static inline double busyPause = 10;

    // Reads: the kept value when there is one, else the store's (the store's own defaults).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static std::optional<platform::StoredValue> GetStored(std::string_view key);

    // Writes: true when the value reached the store, false when it is kept to be tried again.
    static bool SetInt(std::string_view key, int value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool SetStored(std::string_view key, const platform::StoredValue& value);

    /// Tries the kept writes again, in order, stopping at the first refusal; true when none is left.
    static bool Retry();
    /// The keys of the writes not yet in the store, in order.
    static std::vector<std::string> PendingKeys();
    /// Forgets the kept writes and the failure state (a store closed and opened anew).
    static void Reset();

    /// "Your progress could not be saved: " and the reason in a player's words.
    static std::string FailureMessage(const platform::StoreError& error);

private:
    static bool Write(std::string_view key, const platform::StoredValue& value);
};
