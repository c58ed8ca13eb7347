// ScoreRules: the fastest time the service believes for each section, from the catalogue's medal times.
#pragma once

#include "platform/core/Result.h"
#include "server/Protocol.h"

#include <array>
#include <string>

namespace server {

struct ScoreRules {
    /// Scores below half a section's platinum time are refused: nobody drives twice as fast as the best
    /// driven run. Indexed by map id 1 to 72; 1 where no time is known.
    std::array<int, lastMapId + 1> minimum{};
    /// The catalogue says its medal times are still estimates.
    bool provisional = false;

    ScoreRules() { minimum.fill(1); }
};

/// Reads maps.json: nine maps, each downhill and uphill with sections A, B, C and the full route, whose
/// "times" list bronze, silver, gold and platinum. Map id = map x 8 + direction x 4 + section + 1.
platform::Result<ScoreRules> LoadScoreRules(const std::string& mapsFile);

} // namespace server
