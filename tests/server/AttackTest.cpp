// zarn-server as an attacker meets it, on loopback only and bounded in time: bodies and headers meant
// to fill its memory, idle and slow sockets and sign-in floods meant to starve it, password guessing,
// implausible or foreign scores. Throughout, the server's memory stays bounded, a fresh client is
// served, and no bad row is stored. Every 127.x.y.z address is this machine: the attack's sockets come
// from many addresses, as they would from the internet.
#include "platform/os/Digest.h"
#include "tests/server/ServerProcess.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace servertest;
using Clock = std::chrono::steady_clock;

namespace {

const std::string clientKey = "att4ck-k3y-1";
const std::string hash = platform::Md5Hex(clientKey);

Fields WithHeader(Fields fields, const std::string& action) {
    fields.insert(fields.begin(), {"hash", hash});
    fields.push_back({"min_version", "0"});
    fields.push_back({"game", "Zarn"});
    fields.push_back({"platform", "MOB"});
    fields.push_back({"serverAction", action});
    return fields;
}

// A loopback address of its own for the n-th attacking socket: 127.(1 + n / 250 / 250).(n / 250 % 250).(1 + n
// % 250).
std::string Source(int block, int n) {
    return "127." + std::to_string(block) + "." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
}

/// A connected socket from a chosen loopback address.
class Socket {
public:
    Socket(int port, const std::string& source) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~Socket() {
        if (fd >= 0) close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    bool Open() const { return fd >= 0; }
    bool Send(const std::string& text) const {
        return fd >= 0 &&
               send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    /// Whether the server has closed the connection (reading what it sent on the way), within `ms`.
    bool ClosedByServer(int ms) const {
        auto end = Clock::now() + std::chrono::milliseconds(ms);
        char buffer[4096];
        while (fd >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
            if (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return true;
        }
        return true;
    }

    /// One whole reply (header and Content-Length body), waiting up to `ms`; "" when none came.
    std::string ReadReply(int ms) {
        auto end = Clock::now() + std::chrono::milliseconds(ms);
        char buffer[4096];
        for (;;) {
            auto head = pending.find("\r\n\r\n");
            if (head != std::string::npos) {
                auto at = pending.find("Content-Length: ");
                std::size_t length = at < head ? std::stoul(pending.substr(at + 16)) : 0;
                if (pending.size() >= head + 4 + length) {
                    std::string reply = pending.substr(0, head + 4 + length);
                    pending.erase(0, head + 4 + length);
                    return reply;
                }
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return {};
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return {};
            pending.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int fd = -1;
    std::string pending;
};

void RaiseDescriptorLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 65536);
    setrlimit(RLIMIT_NOFILE, &limit);
}

class AttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaiseDescriptorLimit();
        std::ofstream(dir.Path("key")) << clientKey;
        WriteMaps(dir.Path("maps.json"), 2000); // no score under 1000 ms
        ASSERT_TRUE(
            server.Start({"--port", "0", "--db", dir.Path("zarn.sqlite"), "--key-file", dir.Path("key"),
                          "--maps", dir.Path("maps.json"), "--mail-spool", dir.Path("mail")}))
            << server.FirstLine();
        ASSERT_EQ(SignUp("victim@x.io", "Victim", "secret", "127.0.0.1"), "1");
    }

    std::string Post(const std::string& page, const Fields& fields, const std::string& source = "127.0.0.1",
                     double seconds = 5) {
        return Exchange(server.Port(), FormRequest(page, fields), source, seconds);
    }
    std::string SignUp(const std::string& email, const std::string& nick, const std::string& password,
                       const std::string& source, const std::string& birth = "1990-05-05") {
        return Between(Post("/MantoAccount.php",
                            WithHeader({{"Manto_Account::email", email},
                                        {"Manto_Account::nick", nick},
                                        {"Manto_Account::passwd", password},
                                        {"Manto_Account::birth_date", birth}},
                                       "signUp"),
                            source));
    }
    std::string SignIn(const std::string& email, const std::string& password, const std::string& source) {
        return Post(
            "/MantoAccount.php",
            WithHeader({{"Manto_Account::email", email}, {"Manto_Account::passwd", password}}, "signIn"),
            source);
    }
    std::string Score(const std::string& user, int value, const std::string& source = "127.0.0.1") {
        return Post("/Zarn.php",
                    WithHeader({{"Zarn_MOB_Score::user_id", user},
                                {"Zarn_MOB_Score::map_id", "7"},
                                {"Zarn_MOB_Score::value", std::to_string(value)}},
                               "setHighscore"),
                    source);
    }
    // The victim's score post from a fresh connection: how long until it is answered with OK.
    double FreshScoreSeconds(int value) {
        auto start = Clock::now();
        std::string reply = Score("1", value);
        EXPECT_EQ(Between(reply), "OK") << reply.substr(0, 300);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Forgets the peak so far: the next PeakResidentKiB() is the peak from now on.
    void ResetPeak() { std::ofstream("/proc/" + std::to_string(server.Pid()) + "/clear_refs") << "5"; }

    TempDir dir;
    ServerProcess server;
};

TEST_F(AttackTest, BodiesAndHeadersAreRefusedBeforeTheyAreRead) {
    const std::string form = "hash=" + hash +
                             "&serverAction=getHighscore&Zarn_MOB_Score::user_id=-1&"
                             "Zarn_MOB_Score::map_id=1&min_version=0&game=Zarn&platform=MOB";
    const std::string start =
        "POST /Zarn.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    std::string manyFields, longLine(9000, 'a');
    for (int i = 0; i < 40; ++i)
        manyFields += "X-F" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* what;
        std::string request;
        std::string message; ///< expected in the marked refusal
    };
    const Case cases[] = {
        {"chunked body", start + "Transfer-Encoding: chunked\r\n\r\n20000000\r\n" + std::string(4096, 'a'),
         "Transfer-Encoding"},
        {"chunked and a length",
         start + "Content-Length: " + std::to_string(form.size()) + "\r\nTransfer-Encoding: chunked\r\n\r\n" +
             form,
         "\n"},
        {"brotli body",
         start + "Content-Encoding: br\r\nContent-Length: 841\r\n\r\n" + std::string(841, '\x1b'),
         "Content-Encoding"},
        {"gzip body",
         start + "Content-Encoding: gzip\r\nContent-Length: 64\r\n\r\n" + std::string(64, '\x1f'),
         "Content-Encoding"},
        {"no length", start + "Connection: close\r\n\r\n" + form, "Content-Length"},
        {"a length over 8 KB", start + "Content-Length: 8193\r\n\r\n" + std::string(8193, 'a'), "too large"},
        {"an absurd length", start + "Content-Length: 99999999999999999999999\r\n\r\n", "\n"},
        {"40 header fields", start + manyFields + "Content-Length: 0\r\n\r\n", "too large"},
        {"a 9 KB header line", start + "X-Long: " + longLine + "\r\nContent-Length: 0\r\n\r\n", "too large"},
        {"the key in the query string only",
         "POST /Zarn.php?hash=" + hash +
             " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
             "28\r\n\r\n"
             "serverAction=getHighscore&x=",
         "not allowed"},
    };
    for (const Case& c : cases) {
        const std::string reply = Exchange(server.Port(), c.request);
        EXPECT_EQ(StatusOf(reply), 200) << c.what << ": " << reply.substr(0, 300);
        EXPECT_TRUE(Between(reply).starts_with("\n")) << c.what << ": " << reply.substr(0, 300);
        EXPECT_NE(Between(reply).find(c.message), std::string::npos)
            << c.what << ": " << reply.substr(0, 300);
    }
    // A Range header changes nothing: the whole reply, 200.
    const std::string ranged =
        Exchange(server.Port(), start + "Range: bytes=0-3\r\nConnection: close\r\nContent-Length: " +
                                    std::to_string(form.size()) + "\r\n\r\n" + form);
    EXPECT_EQ(StatusOf(ranged), 200) << ranged.substr(0, 300);
    EXPECT_EQ(Between(ranged), "");

    // The same at full size, eight at once: 64 MiB chunked bodies, 21 MB of headers, bodies that claim
    // a gigabyte. The server reads none of it into memory.
    const long before = server.ResidentKiB();
    ResetPeak();
    const std::string chunks = start + "Transfer-Encoding: chunked\r\n\r\n" + std::string(64 << 20, 'a');
    const std::string headers = start + "X-Big: " + std::string(21 << 20, 'a');
    const std::string claimed = start + "Content-Length: 1073741824\r\n\r\n" + std::string(16 << 20, 'a');
    std::vector<std::thread> attackers;
    for (int i = 0; i < 8; ++i)
        attackers.emplace_back([&, i] {
            const std::string& request = i % 3 == 0 ? chunks : i % 3 == 1 ? headers : claimed;
            Exchange(server.Port(), request, Source(20, i), 10);
        });
    for (auto& a : attackers)
        a.join();
    EXPECT_LT(server.PeakResidentKiB() - before, 32 * 1024)
        << "peak KiB above the resident set before the attacks";
    EXPECT_LT(FreshScoreSeconds(1500), 1.0);
}

TEST_F(AttackTest, AFreshClientIsServedWhileIdleAndSlowSocketsHoldOn) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max < 1500) GTEST_SKIP() << "this machine allows only " << limit.rlim_max << " open files";
    // 1,000 idle sockets and 50 slowloris sockets (a byte a second, never ending their headers),
    // each from an address of its own.
    std::vector<std::unique_ptr<Socket>> idle, slow;
    for (int i = 0; i < 1000; ++i)
        idle.push_back(std::make_unique<Socket>(server.Port(), Source(30, i)));
    for (int i = 0; i < 50; ++i) {
        slow.push_back(std::make_unique<Socket>(server.Port(), Source(31, i)));
        slow.back()->Send("POST /Zarn.php HTTP/1.1\r\nHost: x\r\n");
    }
    ASSERT_TRUE(std::all_of(idle.begin(), idle.end(), [](const auto& s) { return s->Open(); }));
    std::atomic<bool> done{false};
    std::thread dripper([&] {
        while (!done) {
            for (auto& s : slow)
                s->Send("X");
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    // A fresh client is answered at once, again and again, while they hold on.
    for (int round = 0; round < 3; ++round) {
        EXPECT_LT(FreshScoreSeconds(5000 - round), 1.0) << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    // Within the request deadline and the idle time-out (5 s each) the server has let go of them all.
    int slowClosed = 0, idleClosed = 0;
    for (auto& s : slow)
        slowClosed += s->ClosedByServer(3000);
    done = true;
    dripper.join();
    for (auto& s : idle)
        idleClosed += s->ClosedByServer(1000);
    EXPECT_EQ(slowClosed, 50);
    EXPECT_EQ(idleClosed, 1000);

    // From one address, only 32 connections at once: the rest are closed as they come.
    std::vector<std::unique_ptr<Socket>> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(std::make_unique<Socket>(server.Port(), "127.0.32.1"));
    int refused = 0;
    for (auto& s : crowd)
        refused += s->ClosedByServer(50);
    EXPECT_EQ(refused, 8);
}

TEST_F(AttackTest, ASignInFloodDoesNotDelayScores) {
    // 32 clients sign in (rightly, so no back-off helps) as fast as they can; hashing has one thread
    // and a short queue, so most of them are told to come back (503), and scores go on.
    std::atomic<bool> done{false};
    std::atomic<int> busy{0}, signedIn{0};
    std::vector<std::thread> flood;
    for (int t = 0; t < 32; ++t)
        flood.emplace_back([&, t] {
            while (!done) {
                std::string reply = SignIn("victim@x.io", "secret", Source(40, t));
                if (StatusOf(reply) == 503) ++busy;
                if (Between(reply) == "Victim\t1") ++signedIn;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double slowest = 0;
    for (int i = 0; i < 10; ++i)
        slowest = std::max(slowest, FreshScoreSeconds(9000 - i));
    done = true;
    for (auto& f : flood)
        f.join();
    EXPECT_LT(slowest, 1.0);
    EXPECT_GT(busy.load(), 0);
    EXPECT_GT(signedIn.load(), 0);
}

TEST_F(AttackTest, GuessingIsSlowedPerEmailAndPerAddress) {
    // One e-mail: five wrong passwords are checked, then every try waits, from any address, the owner too.
    int checked = 0, waited = 0;
    for (int i = 0; i < 30; ++i) {
        std::string reply = SignIn("victim@x.io", "guess" + std::to_string(i), Source(50, i % 3));
        checked += Between(reply) == "\nIncorrect email or password";
        if (StatusOf(reply) == 503) {
            ++waited;
            EXPECT_NE(reply.find("Retry-After: "), std::string::npos);
        }
    }
    EXPECT_EQ(checked, 5);
    EXPECT_EQ(waited, 25);
    EXPECT_EQ(StatusOf(SignIn("victim@x.io", "secret", "127.0.0.1")), 503) << "no way around the wait";

    // One address trying many e-mails: twenty wrong passwords, then it waits.
    checked = 0;
    for (int i = 0; i < 30; ++i)
        checked += Between(SignIn("other" + std::to_string(i) + "@x.io", "guess", "127.0.51.1")) ==
                   "\nIncorrect email or password";
    EXPECT_EQ(checked, 20);

    // Resets of one e-mail: at most three mails an hour, and the same reply every time.
    int mailed = 0, replied = 0;
    for (int i = 0; i < 6; ++i) {
        std::string reply = Post("/MantoAccount.php",
                                 WithHeader({{"Manto_Account::email", "victim@x.io"},
                                             {"Manto_Account::passwd", "taken" + std::to_string(i)},
                                             {"Manto_Account::birth_date", "1990-05-05"}},
                                            "resetPassword"),
                                 Source(52, i));
        replied += Between(reply).starts_with("Check your mail");
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("mail")))
        mailed += entry.path().extension() == ".eml";
    EXPECT_EQ(replied, 6);
    EXPECT_EQ(mailed, 3);
}

TEST_F(AttackTest, ScoresArePlausibleAndOnlyFromWhereTheirPlayerSignedIn) {
    struct Case {
        const char* what;
        std::string user;
        int value;
        std::string source;
        std::string reply;
    };
    const Case cases[] = {
        {"1 ms", "1", 1, "127.0.0.1", "\nImpossible score"},
        {"just under half the platinum time", "1", 999, "127.0.0.1", "\nImpossible score"},
        {"half the platinum time", "1", 1000, "127.0.0.1", "OK"},
        {"the victim's id from another address", "1", 1200, "127.0.60.1", "\nSign in again to post a score"},
        {"an id nobody has", "99", 1200, "127.0.0.1", "\nSign in again to post a score"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Between(Score(c.user, c.value, c.source)), c.reply) << c.what;
    // A forwarded address counts only from a trusted proxy (none here): naming the victim's address
    // in X-Forwarded-For does not make a post come from there.
    std::string forged = FormRequest("/Zarn.php", WithHeader({{"Zarn_MOB_Score::user_id", "1"},
                                                              {"Zarn_MOB_Score::map_id", "7"},
                                                              {"Zarn_MOB_Score::value", "1300"}},
                                                             "setHighscore"));
    forged.insert(forged.find("\r\n") + 2, "X-Forwarded-For: 127.0.0.1\r\n");
    EXPECT_EQ(Between(Exchange(server.Port(), forged, "127.0.60.2")), "\nSign in again to post a score");
    // Signed in from there, the player may post from there.
    ASSERT_EQ(Between(SignIn("victim@x.io", "secret", "127.0.60.1")), "Victim\t1");
    EXPECT_EQ(Between(Score("1", 1100, "127.0.60.1")), "OK");

    // One player posting without pause is held back after a burst.
    int accepted = 0, held = 0;
    for (int i = 0; i < 40; ++i) {
        std::string reply = Score("1", 1500 + i);
        accepted += Between(reply) == "OK";
        held += StatusOf(reply) == 503;
    }
    EXPECT_LE(accepted, 16);
    EXPECT_EQ(accepted + held, 40);

    // The store holds the victim's one plausible best and nothing else.
    server.Kill(15);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.Path("zarn.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT user_id, map_id, value FROM scores", -1, &rows, nullptr);
    std::vector<std::string> stored;
    while (sqlite3_step(rows) == SQLITE_ROW)
        stored.push_back(std::to_string(sqlite3_column_int(rows, 0)) + "/" +
                         std::to_string(sqlite3_column_int(rows, 1)) + "/" +
                         std::to_string(sqlite3_column_int(rows, 2)));
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(stored, std::vector<std::string>{"1/7/1000"});
}

TEST_F(AttackTest, NicksThatPassForOtherPlayersAndImpossibleBirthDatesAreRefused) {
    struct Case {
        const char* what;
        std::string nick;
        std::string birth;
        std::string message;
    };
    const Case cases[] = {
        {"a right-to-left override", "Vic\u202Etim", "1990-05-05", "special symbols"},
        {"a zero-width space", "Vic\u200Btim", "1990-05-05", "special symbols"},
        {"a zero-width joiner", "Victim\u200D", "1990-05-05", "special symbols"},
        {"a trailing space", "Victim ", "1990-05-05", "end with a space"},
        {"a leading space", " Victim", "1990-05-05", "begin with a space"},
        {"a no-break space next to a space", "Vic\u00A0 tim", "1990-05-05", "two in a row"},
        {"two spaces", "Vic  tim", "1990-05-05", "two in a row"},
        {"another letter case", "VICTIM", "1990-05-05", "already taken"},
        {"full-width letters", "\uFF36\uFF49\uFF43\uFF54\uFF49\uFF4D", "1990-05-05", "already taken"},
        {"a ligature", "Victi\uFB00", "1990-05-05", ""}, // "ff" is a new nick, not Victim
        {"born in 9999", "Future", "9999-12-31", "birth date"},
        {"born before 1900", "Old", "1899-12-31", "birth date"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string reply = SignUp("n" + std::to_string(n) + "@x.io", c.nick, "pw", Source(70, n), c.birth);
        ++n;
        if (c.message.empty()) {
            EXPECT_FALSE(reply.starts_with("\n")) << c.what << ": " << reply;
            continue;
        }
        EXPECT_TRUE(reply.starts_with("\n")) << c.what << ": " << reply;
        EXPECT_NE(reply.find(c.message), std::string::npos) << c.what << ": " << reply;
    }
    // The nick is kept in its normal form: the full-width sign-up above never made a row.
    EXPECT_EQ(Between(SignIn("n8@x.io", "pw", "127.0.0.1")), "\nIncorrect email or password");
    EXPECT_EQ(Between(SignIn("n9@x.io", "pw", "127.0.0.1")), "Victiff\t2");
}

TEST_F(AttackTest, RepliesAre200WithMarkersOr503WithoutThem) {
    // A marked refusal is 200, so that the game shows its message.
    EXPECT_EQ(StatusOf(Post("/Nowhere.php", WithHeader({}, "getHighscore"))), 200);
    // The store busy (another writer holds it past the wait): 503 without markers, to be tried again.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.Path("zarn.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string busy = Score("1", 3000);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(StatusOf(busy), 503) << busy.substr(0, 300);
    EXPECT_EQ(Between(busy), "<no markers>");
    EXPECT_NE(busy.find("Retry-After: "), std::string::npos);
    EXPECT_EQ(Between(Score("1", 3000)), "OK") << "served again once the store is free";

    // One connection serves 100 requests, then says it closes.
    Socket connection(server.Port(), "127.0.80.1");
    const std::string request = FormRequest(
        "/Zarn.php",
        WithHeader({{"Zarn_MOB_Score::user_id", "-1"}, {"Zarn_MOB_Score::map_id", "1"}}, "getHighscore"),
        false);
    std::string reply;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(connection.Send(request));
        reply = connection.ReadReply(2000);
        ASSERT_EQ(StatusOf(reply), 200) << "request " << i;
        ASSERT_EQ(reply.find("Connection: close") != std::string::npos, i == 99) << "request " << i;
    }
    EXPECT_TRUE(connection.ClosedByServer(2000)) << "closed after the 100th request";
}

} // namespace
