// ScoreTable: reading the table reply.
#include "game/online/scores/ScoreTable.h"

#include "game/online/account/MantoAccount.h"

#include <charconv>

// Turns the score page's reply into a fixed number of rows and finds the signed-in player's row
// among them. Read sizes the table before parsing, so rows past the reply's end keep their empty
// defaults and `rows` must not be negative. PlayerRow compares the names just as Read stored them
// and depends on the account's shared sign-in state.
std::vector<ScoreTableRow> ScoreTable::Read(const Common::Server::Web::Response& response, int rows) {
    std::vector<ScoreTableRow> table(static_cast<std::size_t>(rows));
    ::Parser parser = response.Parser();
    for (auto& row : table) {
        if (parser.IsEnd()) break;
        // One line at a time, so a short line never takes fields of the next one.
        ::Parser line(parser.Row());
        row.place = line.Paragraph();
        const std::string score = line.Paragraph();
        int value = 0;
        const auto [end, error] = std::from_chars(score.data(), score.data() + score.size(), value);
        // The number must fill the whole field: "1200" gives 1200, while "12a" stops early and a
        // value too large for int sets the error, so both leave the score unset.
        if (!score.empty() && error == std::errc() && end == score.data() + score.size()) row.score = value;
        row.name = line.GetTheRestOfLine().value_or("");
    }
    return table;
}

int ScoreTable::PlayerRow(const std::vector<ScoreTableRow>& rows) {
    if (!MantoAccount::isSignedIn) return -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == MantoAccount::nick) return static_cast<int>(i);
    return -1;
}
