// LoadReport: what loading the stored records found — which texts could not be read or had to be mended,
// and where the stored originals were kept aside so that nothing a player earned is overwritten silently.
#pragma once

#include <string>
#include <vector>

struct LoadReport {
    struct Entry {
        std::string cellKey;   ///< the cell whose stored value was set aside, e.g. "s3"
        std::string backupKey; ///< where the stored value was kept ("" when the cell was missing or empty)
        std::string reason;    ///< why it could not be read, or what was mended
    };
    /// Records replaced by a fresh one: their layout could not be read (or the cell held no text).
    std::vector<Entry> unreadable;
    /// Records kept after mending (text after the record, a bad medal letter); the original is aside.
    std::vector<Entry> salvaged;

    bool Clean() const { return unreadable.empty() && salvaged.empty(); }
    /// Some stored value was kept aside under a backup key (the player is told once).
    bool SetAside() const {
        for (const auto* list : {&unreadable, &salvaged})
            for (const Entry& e : *list)
                if (!e.backupKey.empty()) return true;
        return false;
    }
    void Append(const LoadReport& other) {
        unreadable.insert(unreadable.end(), other.unreadable.begin(), other.unreadable.end());
        salvaged.insert(salvaged.end(), other.salvaged.begin(), other.salvaged.end());
    }
};
