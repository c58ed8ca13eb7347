// LoadReport: what loading the stored records found — which texts could not be read, and where they
// were kept aside so that nothing a player earned is overwritten silently.
#pragma once

#include <string>
#include <vector>

struct LoadReport {
    struct Unreadable {
        std::string cellKey;   ///< the cell whose text could not be read, e.g. "s3"
        std::string backupKey; ///< where the text was kept ("" when the cell was missing or empty)
        std::string reason;    ///< why it could not be read
    };
    std::vector<Unreadable> unreadable; ///< one entry per record that was replaced by a fresh one

    bool Clean() const { return unreadable.empty(); }
    void Append(const LoadReport& other) {
        unreadable.insert(unreadable.end(), other.unreadable.begin(), other.unreadable.end());
    }
};
