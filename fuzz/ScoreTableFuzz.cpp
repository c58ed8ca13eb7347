// A score page's reply: its rows of "place\tscore\tnick", and which of them is the player's.
#include "fuzz/FuzzCommon.h"
#include "game/online/scores/ScoreTable.h"
#include "game/online/web/Response.h"

#include <fuzzer/FuzzedDataProvider.h>

// Reads arbitrary bytes as a score page and checks that the table has exactly the number of rows
// asked for, zero included, and that the player's row is -1 or an index into it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // FuzzedDataProvider takes these choices from the end of the input, so the reply keeps the
    // input's beginning.
    const int rows = input.ConsumeBool() ? ScoreTable::rowsShown : input.ConsumeIntegralInRange<int>(0, 40);
    const Common::Server::Web::Response response(input.ConsumeRemainingBytesAsString());
    const std::vector<ScoreTableRow> table = ScoreTable::Read(response, rows);
    zarn_fuzz::Check(table.size() == static_cast<std::size_t>(rows), "a table has the rows asked for");
    const int playerRow = ScoreTable::PlayerRow(table);
    zarn_fuzz::Check(playerRow >= -1 && playerRow < rows, "the player's row is one of the table's");
    return 0;
}
