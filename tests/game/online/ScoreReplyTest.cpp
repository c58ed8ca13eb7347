// Reading the replies of the sign-in and the score table.
#include "game/online/account/MantoAccount.h"
#include "game/online/account/SignInResponseData.h"
#include "game/online/scores/ScoreTable.h"

#include <gtest/gtest.h>

using Common::Server::Web::Response;

TEST(ScoreTable, ReadsTenRowsAndLeavesMissingOnesEmpty) {
    const auto rows =
        ScoreTable::Read(Response("1\t43210\tSpeedy\n"
                                  "2\t\tNoTime\n"            // an empty score field: no time
                                  "3\t12x\tBroken\tname\r\n" // not a number; the nick keeps its tab
                                  "4\t"));                   // a line cut short
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (ScoreTableRow{"1", 43210, "Speedy"}));
    EXPECT_EQ(rows[1], (ScoreTableRow{"2", std::nullopt, "NoTime"}));
    EXPECT_EQ(rows[2], (ScoreTableRow{"3", std::nullopt, "Broken\tname"}));
    EXPECT_EQ(rows[3], (ScoreTableRow{"4", std::nullopt, ""}));
    for (std::size_t i = 4; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], ScoreTableRow{}) << i;
    EXPECT_EQ(ScoreTable::Read(Response("")), std::vector<ScoreTableRow>(10));
}

TEST(ScoreTable, PlayerRowNeedsASignedInPlayerAndTheExactNick) {
    const auto rows = ScoreTable::Read(Response("1\t5\tspeedy\n2\t6\tSpeedy\n"));
    MantoAccount::Reset();
    MantoAccount::nick = "Speedy";
    EXPECT_EQ(ScoreTable::PlayerRow(rows), -1); // not signed in
    MantoAccount::isSignedIn = true;
    EXPECT_EQ(ScoreTable::PlayerRow(rows), 1); // ordinal: "speedy" is someone else
    MantoAccount::Reset();
}

TEST(SignInResponseData, ReadsNickAndLocalId) {
    const Common::Account::SignInResponseData data(Response("Speedy\t17"));
    EXPECT_EQ(data.nick, "Speedy");
    EXPECT_EQ(data.localAccount.id, 17);
}
