// zarn-server under load: a bounded run of score posts and table reads from client threads on
// loopback, reporting requests per second and the 50th and 99th percentile latencies.
#include "platform/os/Digest.h"
#include "tests/server/Postgres.h"
#include "tests/server/ServerProcess.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <httplib.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string clientKey = "bench-key-12";
constexpr int players = 8;

httplib::Params Header(httplib::Params fields, const std::string& action) {
    fields.emplace("hash", platform::Md5Hex(clientKey));
    fields.emplace("min_version", "0");
    fields.emplace("game", "Zarn");
    fields.emplace("platform", "MOB");
    fields.emplace("serverAction", action);
    return fields;
}

// state.range(0): requests in all; state.range(1): keep-alive client threads; state.range(2): percent of
// the requests that post a score (with get = 1, as the table window does), the rest only read a table;
// state.range(3): the store, 0 a SQLite file, 1 PostgreSQL.
void ServerLoad(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const int postPercent = static_cast<int>(state.range(2));
    servertest::TempDir dir;
    std::ofstream(dir.Path("key")) << clientKey;
    servertest::WriteMaps(dir.Path("maps.json"), 2000);
    std::string db = dir.Path("bench.sqlite");
    if (state.range(3) == 1) {
        std::string why;
        auto* postgres = servertest::SharedPostgres(why, true); // commits wait for the disk
        if (!postgres) {
            state.SkipWithError(("PostgreSQL cannot run here: " + why).c_str());
            return;
        }
        db = postgres->CreateDatabase();
    }
    servertest::ServerProcess server;
    // The limits per player and address are for the internet; this load comes from one address.
    if (!server.Start({"--port", "0", "--db", db, "--key-file", dir.Path("key"), "--maps",
                       dir.Path("maps.json"), "--mail-spool", dir.Path("mail"), "--scores-per-minute",
                       "1000000000", "--scores-per-minute-address", "1000000000", "--connections-per-address",
                       "1000"})) {
        state.SkipWithError("zarn-server did not start");
        return;
    }
    {
        httplib::Client client("127.0.0.1", server.Port());
        for (int p = 1; p <= players; ++p) {
            std::string n = std::to_string(p);
            auto r = client.Post("/MantoAccount.php", Header({{"Manto_Account::email", "p" + n + "@bench.io"},
                                                              {"Manto_Account::nick", "Player" + n},
                                                              {"Manto_Account::passwd", "pw"},
                                                              {"Manto_Account::birth_date", "2000-01-01"}},
                                                             "signUp"));
            if (!r || r->body.find("<!--START-->\n") != std::string::npos) {
                state.SkipWithError("sign-up failed");
                return;
            }
        }
    }

    std::vector<double> latencies(static_cast<std::size_t>(total));
    std::atomic<int> failures{0};
    double seconds = 0;
    for (auto _ : state) {
        std::atomic<int> next{0};
        auto start = Clock::now();
        std::vector<std::thread> clients;
        for (int t = 0; t < threads; ++t) {
            clients.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", server.Port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(5, 0);
                for (int i; (i = next.fetch_add(1)) < total;) {
                    const int map = 1 + i % 72;
                    const bool post = (i * 37) % 100 < postPercent;
                    httplib::Params fields{{"Zarn_MOB_Score::user_id", std::to_string(1 + (i + t) % players)},
                                           {"Zarn_MOB_Score::map_id", std::to_string(map)}};
                    if (post) {
                        fields.emplace("Zarn_MOB_Score::value", std::to_string(20000 + (i * 7919) % 60000));
                        fields.emplace("get", "1");
                    }
                    auto sent = Clock::now();
                    auto r = client.Post("/Zarn.php", Header(fields, post ? "setHighscore" : "getHighscore"));
                    latencies[static_cast<std::size_t>(i)] =
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                    if (!r || r->status != 200 || r->body.find("<!--START-->\n") != std::string::npos)
                        failures.fetch_add(1);
                }
            });
        }
        for (auto& c : clients)
            c.join();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (failures > 0) state.SkipWithError("some requests failed");
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies[static_cast<std::size_t>(p * (latencies.size() - 1))];
    };
    state.counters["req_per_s"] = total / seconds;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
}

// 3000 requests from 4 clients: half post-and-read, half read; then reads only; then score posts from 4
// and 32 clients on each store.
BENCHMARK(ServerLoad)
    ->ArgNames({"requests", "threads", "post_pct", "postgres"})
    ->Args({3000, 4, 50, 0})
    ->Args({3000, 4, 0, 0})
    ->Args({20000, 4, 100, 0})
    ->Args({20000, 32, 100, 0})
    ->Args({20000, 4, 100, 1})
    ->Args({20000, 32, 100, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
