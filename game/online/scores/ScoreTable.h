// ScoreTable: the rows of a section's online score table as the score page sends them.
#pragma once

#include "game/online/web/Response.h"

#include <optional>
#include <string>
#include <vector>

struct ScoreTableRow {
    std::string place;
    std::optional<int> score; ///< none when the row's score field is empty or not a number
    std::string name;
    bool operator==(const ScoreTableRow&) const = default;
};

struct ScoreTable {
    static constexpr int rowsShown = 10;

    /// Reads `rows` lines of "place\tscore\tnick\n", best first; missing lines give empty rows, so the result
    /// always has `rows` entries. A score field that is not a decimal number reads as no score.
    static std::vector<ScoreTableRow> Read(const Common::Server::Web::Response& response,
                                           int rows = rowsShown);
    /// The row that belongs to the signed-in player (ordinal nick comparison); -1 when nobody is signed in or
    /// no row is theirs.
    static int PlayerRow(const std::vector<ScoreTableRow>& rows);
};
