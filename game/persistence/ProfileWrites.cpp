// ProfileWrites: writes that survive a store refusing them, and the one message the player sees.
#include "game/persistence/ProfileWrites.h"

#include "platform/core/Time.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <climits>
#include <utility>

using platform::PlayerPrefs;
using platform::StoredValue;
using platform::StoreError;

namespace {

struct Kept {
    std::string key;
    StoredValue value;
};

std::vector<Kept> kept;     ///< refused writes, oldest first
bool reported = false;      ///< the current run of failures has been shown to the player
double pausedUntil = -1e30; ///< no write is tried before this real time (after a Busy failure)

Kept* Find(std::string_view key) {
    auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.key == key; });
    return it == kept.end() ? nullptr : &*it;
}

StoredValue Integer(int value) {
    StoredValue v;
    v.type = StoredValue::Type::Integer;
    v.integer = value;
    return v;
}

StoredValue Text(std::string_view value) {
    StoredValue v;
    v.type = StoredValue::Type::Text;
    v.bytes = std::string(value);
    return v;
}

void Keep(std::string_view key, const StoredValue& value) {
    if (Kept* k = Find(key))
        k->value = value;
    else
        kept.push_back({std::string(key), value});
}

void Report(const StoreError& error) {
    if (reported) return; // once per run of failures, in the log as on the screen
    reported = true;
    platform::Log::Error("profile: " + std::string(error.what()) + "; values are kept and written later");
    const std::string message = ProfileWrites::FailureMessage(error);
    if (ProfileWrites::onFailure) ProfileWrites::onFailure(message);
}

/// One attempt at the store; on a refusal, the failure is reported and false returned.
bool TryStore(std::string_view key, const StoredValue& value) {
    try {
        PlayerPrefs::SetStored(key, value);
        return true;
    } catch (const StoreError& error) {
        if (error.cause() == StoreError::Cause::Busy)
            pausedUntil = platform::Time::realtimeSinceStartup() + ProfileWrites::busyPause;
        Report(error);
        return false;
    }
}

bool Paused() {
    return platform::Time::realtimeSinceStartup() < pausedUntil;
}

} // namespace

int ProfileWrites::GetInt(std::string_view key, int defaultValue) {
    if (const Kept* k = Find(key)) {
        const StoredValue& v = k->value;
        return v.type == StoredValue::Type::Integer && v.integer >= INT_MIN && v.integer <= INT_MAX
                   ? static_cast<int>(v.integer)
                   : defaultValue;
    }
    return PlayerPrefs::GetInt(key, defaultValue);
}

std::string ProfileWrites::GetString(std::string_view key, std::string_view defaultValue) {
    if (const Kept* k = Find(key))
        return k->value.type == StoredValue::Type::Text ? k->value.bytes : std::string(defaultValue);
    return PlayerPrefs::GetString(key, defaultValue);
}

bool ProfileWrites::HasKey(std::string_view key) {
    return Find(key) || PlayerPrefs::HasKey(key);
}

std::optional<StoredValue> ProfileWrites::GetStored(std::string_view key) {
    if (const Kept* k = Find(key)) return k->value;
    return PlayerPrefs::GetStored(key);
}

bool ProfileWrites::SetInt(std::string_view key, int value) {
    return Write(key, Integer(value));
}

bool ProfileWrites::SetString(std::string_view key, std::string_view value) {
    return Write(key, Text(value));
}

bool ProfileWrites::SetStored(std::string_view key, const StoredValue& value) {
    return Write(key, value);
}

bool ProfileWrites::Write(std::string_view key, const StoredValue& value) {
    // Older refused writes go first, so the store never holds a newer value before an older one (a
    // record's backup before the record that replaces it).
    if (!kept.empty() && !Retry()) {
        Keep(key, value);
        return false;
    }
    if (Paused() || !TryStore(key, value)) {
        Keep(key, value);
        return false;
    }
    reported = false;
    return true;
}

bool ProfileWrites::Retry() {
    while (!kept.empty()) {
        if (Paused() || !TryStore(kept.front().key, kept.front().value)) return false;
        kept.erase(kept.begin());
    }
    reported = false;
    return true;
}

std::vector<std::string> ProfileWrites::PendingKeys() {
    std::vector<std::string> keys;
    for (const Kept& k : kept)
        keys.push_back(k.key);
    return keys;
}

void ProfileWrites::Reset() {
    kept.clear();
    reported = false;
    pausedUntil = -1e30;
}

std::string ProfileWrites::FailureMessage(const StoreError& error) {
    std::string reason;
    switch (error.cause()) {
    case StoreError::Cause::Busy:
        reason = "another program is using the profile";
        break;
    case StoreError::Cause::ReadOnly:
        reason = "the profile is read-only";
        break;
    case StoreError::Cause::Full:
        reason = "the disk is full";
        break;
    case StoreError::Cause::Damaged:
    case StoreError::Cause::Other:
        reason = "the profile file cannot be written";
        break;
    }
    return "Your progress could not be saved: " + reason;
}
