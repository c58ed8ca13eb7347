// Two zarn-server processes on one database, as two machines behind one address would be (on one
// PostgreSQL database; on one SQLite file they would be two processes of one machine): a sign-in on one
// lets the player post through the other, and concurrent posts keep one best score per player and
// section.
#include "platform/os/Digest.h"
#include "tests/server/Postgres.h"
#include "tests/server/ServerProcess.h"

#include <array>
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <mutex>
#include <thread>

using namespace servertest;

namespace {

// Starts two server processes on one store, signs up four players, then lets sixteen threads post
// scores through both at once. A map in the test keeps the lowest value accepted for each player
// and section, and once the threads are joined it is turned into the exact table text that both
// servers must return. The sign-ups have to come first, because the posts name players by the ids
// the sign-ups are checked to return.
const std::string clientKey = "tw0-s3rv3rs!";

Fields WithHeader(Fields fields, const std::string& action) {
    fields.insert(fields.begin(), {"hash", platform::Md5Hex(clientKey)});
    fields.push_back({"min_version", "0"});
    fields.push_back({"game", "Zarn"});
    fields.push_back({"platform", "MOB"});
    fields.push_back({"serverAction", action});
    return fields;
}

class SharedStore : public ::testing::TestWithParam<std::string> {};

// The parameter doubles as the suffix of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, SharedStore, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(SharedStore, TwoServersOnOneDatabaseKeepOneBestScorePerPlayerAndSection) {
    TempDir dir;
    std::string why, db = dir.Path("zarn.sqlite");
    PostgresInstance* postgres = nullptr;
    if (GetParam() == "postgresql") {
        postgres = SharedPostgres(why);
        if (!postgres) GTEST_SKIP() << "PostgreSQL cannot run here: " << why;
        db = postgres->CreateDatabase();
    }
    // The temporary stream is closed at the end of this statement, so the key is written out
    // before a server starts with the file.
    std::ofstream(dir.Path("key")) << clientKey;
    WriteMaps(dir.Path("maps.json"), 2000);
    std::array<ServerProcess, 2> servers;
    // The score limits are set far above the 960 posts (16 writers times 60) that all come from
    // one address.
    for (auto& s : servers)
        ASSERT_TRUE(s.Start({"--port", "0", "--db", db, "--key-file", dir.Path("key"), "--maps",
                             dir.Path("maps.json"), "--mail-spool", dir.Path("mail"), "--scores-per-minute",
                             "1000000", "--scores-per-minute-address", "1000000"}))
            << s.FirstLine();

    constexpr int players = 4;
    for (int p = 1; p <= players; ++p) {
        const std::string n = std::to_string(p);
        // Players 1 and 3 sign up through server 1, players 2 and 4 through server 0. Each reply
        // must be the next id, so both servers have to number players from the same fresh store.
        const auto& s = servers[static_cast<std::size_t>(p % 2)]; // sign-ups through both
        ASSERT_EQ(
            Between(s.Post("/MantoAccount.php", WithHeader({{"Manto_Account::email", "p" + n + "@x.io"},
                                                            {"Manto_Account::nick", "P" + n},
                                                            {"Manto_Account::passwd", "pw"},
                                                            {"Manto_Account::birth_date", "2000-01-01"}},
                                                           "signUp"))),
            n);
    }
    // 16 writers, half through each server, post scores for every player on two sections at once.
    std::mutex mutex;
    std::map<std::pair<int, int>, int> best; // (player, map) -> lowest accepted value
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 16; ++w)
        writers.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", servers[static_cast<std::size_t>(w % 2)].Port());
            client.set_keep_alive(true);
            for (int i = 0; i < 60; ++i) {
                // Eight steps in a row cover all four players on both sections, so 60 steps leave
                // no pair out. With w = 5 and i = 6 the player is 1 + 11 % 4 = 4, the map is 1 + 1
                // % 2 = 2 and the value is 1000 + 4 + 10 * 2969 = 30694.
                const int player = 1 + (i + w) % players, map = 1 + (i / players) % 2;
                // The last digit is the player's number, so two players never tie and the expected
                // order rests on the times alone.
                const int value = 1000 + player + 10 * ((w * 7919 + i * 104729) % 5000); // unique per player
                httplib::Params form;
                for (const auto& [k, v] : WithHeader({{"Zarn_MOB_Score::user_id", std::to_string(player)},
                                                      {"Zarn_MOB_Score::map_id", std::to_string(map)},
                                                      {"Zarn_MOB_Score::value", std::to_string(value)}},
                                                     "setHighscore"))
                    form.emplace(k, v);
                auto r = client.Post("/Zarn.php", form);
                if (!r || Between(r->body) != "OK") {
                    ++failures;
                    continue;
                }
                // Taken only after the reply, so the bookkeeping waits in line while the requests
                // still overlap.
                std::lock_guard lock(mutex);
                auto [it, fresh] = best.emplace(std::make_pair(player, map), value);
                if (!fresh) it->second = std::min(it->second, value);
            }
        });
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(failures.load(), 0);

    // Both servers show the same tables: each player once, with the lowest time anybody posted.
    for (int map = 1; map <= 2; ++map) {
        std::vector<std::pair<int, std::string>> expected;
        for (int p = 1; p <= players; ++p)
            expected.push_back({best[{p, map}], "P" + std::to_string(p)});
        std::sort(expected.begin(), expected.end());
        std::string table;
        for (std::size_t i = 0; i < expected.size(); ++i)
            table += std::to_string(i + 1) + "\t" + std::to_string(expected[i].first) + "\t" +
                     expected[i].second + "\n";
        for (const auto& s : servers)
            EXPECT_EQ(
                Between(s.Post("/Zarn.php", WithHeader({{"Zarn_MOB_Score::user_id", "-1"},
                                                        {"Zarn_MOB_Score::map_id", std::to_string(map)}},
                                                       "getHighscore"))),
                table)
                << "map " << map;
    }
    if (postgres) {
        // Four players on two sections must leave eight rows, so a worse or repeated post may not
        // add one. The database name is cut from between the first 14 characters and the question
        // mark.
        EXPECT_EQ(postgres->Query(db.substr(14, db.find('?') - 14), "SELECT count(*) FROM scores"),
                  std::to_string(players * 2) + "\n");
    }
}

} // namespace
