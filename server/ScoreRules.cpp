// ScoreRules: the fastest time the service believes for each section, from the catalogue's medal times.
#include "server/ScoreRules.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace server {

platform::Result<ScoreRules> LoadScoreRules(const std::string& mapsFile) {
    std::ifstream in(mapsFile);
    if (!in) return platform::Error{"cannot read the medal times in " + mapsFile};
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // which the next check catches.
    nlohmann::json maps = nlohmann::json::parse(in, nullptr, false);
    // The order matters: contains is false for anything but an object, so indexing by "maps"
    // happens only when that key exists.
    if (maps.is_discarded() || !maps.contains("maps") || !maps["maps"].is_array() || maps["maps"].size() != 9)
        return platform::Error{mapsFile + ": expected nine maps"};
    ScoreRules rules;
    rules.provisional = maps.value("provisional", false);
    const char* directions[] = {"downhill", "uphill"};
    const char* sections[] = {"sectionA", "sectionB", "sectionC", "fullRoute"};
    for (int map = 0; map < 9; ++map) {
        for (int direction = 0; direction < 2; ++direction) {
            for (int section = 0; section < 4; ++section) {
                const nlohmann::json* times = nullptr;
                const auto& m = maps["maps"][static_cast<std::size_t>(map)];
                if (m.contains(directions[direction]) && m[directions[direction]].contains(sections[section]))
                    times = &m[directions[direction]][sections[section]]["times"];
                // The tests run left to right, so element 3, the platinum time, is touched only
                // once the list is known to hold four entries.
                if (!times || !times->is_array() || times->size() != 4 || !(*times)[3].is_number_integer() ||
                    (*times)[3].get<int>() <= 0)
                    return platform::Error{mapsFile + ": map " + std::to_string(map) + " " +
                                           directions[direction] + " " + sections[section] +
                                           " needs four medal times"};
                const int platinum = (*times)[3].get<int>();
                // Map 0, downhill, sectionA gives 0 + 0 + 0 + 1 = 1, and map 8, uphill, fullRoute
                // gives 64 + 4 + 3 + 1 = 72, the last slot. Slot 0 keeps the constructor's 1. The
                // halving rounds down, so 61001 becomes 30500.
                rules.minimum[static_cast<std::size_t>(map * 8 + direction * 4 + section + 1)] = platinum / 2;
            }
        }
    }
    return rules;
}

} // namespace server
