// zarn-server as the game meets it: the real program on a free port, forms posted over loopback.
#include "platform/os/Digest.h"
#include "tests/server/Postgres.h"
#include "tests/server/ServerProcess.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace servertest;

namespace {

// Starts the real server for each test, posts forms as the game does and compares the text between
// the reply markers. The ServerTest fixture gives each case its own store, key file, maps and
// server, and runs it once on SQLite and once on PostgreSQL; the command line, mail and TLS tests
// set up their own servers on SQLite. Forms pass through WithHeader, which adds the hash of the
// key that the server was given. Expected account ids are literal numbers, so they rely on the
// store being empty at the start.
const std::string clientKey = "k3y-0f-tw3lv";
// The server is given the plain key while requests carry its MD5, so both come from one constant.
// It must stay below `clientKey`, as the two are initialised in order of definition.
const std::string hash = platform::Md5Hex(clientKey);

void WriteFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // server is started on it.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    // A file that does not exist reads as "", which the check of the stored passwords relies on
    // for the SQLite log.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The header every request carries after its own fields.
Fields WithHeader(Fields fields, const std::string& action) {
    // The hash goes first and the action last. Cases below alter them as f[0] and f.back(), so
    // this order must hold.
    fields.insert(fields.begin(), {"hash", hash});
    fields.push_back({"min_version", "0"});
    fields.push_back({"game", "Zarn"});
    fields.push_back({"platform", "MOB"});
    fields.push_back({"serverAction", action});
    return fields;
}

// Every case runs on both stores: a SQLite file, and a fresh database of a real PostgreSQL server.
class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
    // The store, key and maps must be in place before the server starts. A skip or a failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        if (Postgres()) {
            std::string why;
            postgres = SharedPostgres(why);
            if (!postgres) GTEST_SKIP() << "PostgreSQL cannot run here: " << why;
            // The PostgreSQL server is shared by the whole program, but each test gets its own
            // database, so account ids start at 1 again.
            db = postgres->CreateDatabase();
        } else {
            db = dir.Path("zarn.sqlite");
        }
        // The file ends in a line feed while the hash is made from the key without it, so requests
        // are accepted only if the server drops the line end.
        WriteFile(dir.Path("key"), clientKey + "\n");
        WriteMaps(dir.Path("maps.json"), 2000); // no score under 1000 ms
        ASSERT_TRUE(StartServer()) << server.FirstLine();
    }
    bool StartServer() {
        // Port 0 lets the system pick a free port, which Start reads back. The paths stay the same
        // for the whole test, so a second call after Kill reopens the same store.
        return server.Start({"--port", "0", "--db", db, "--key-file", dir.Path("key"), "--maps",
                             dir.Path("maps.json"), "--mail-spool", dir.Path("mail")});
    }
    /// The mails in the spool, oldest first.
    std::vector<std::string> Mails() {
        std::vector<std::filesystem::path> files;
        // directory_iterator throws on a missing folder, so no folder counts as no mail.
        if (std::filesystem::exists(dir.Path("mail")))
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path("mail")))
                if (entry.path().extension() == ".eml") files.push_back(entry.path());
        // A directory is listed in no particular order; sorting by file name gives the order of
        // age.
        std::sort(files.begin(), files.end());
        std::vector<std::string> mails;
        for (const auto& f : files)
            mails.push_back(ReadFile(f.string()));
        return mails;
    }

    std::string Account(const Fields& fields, const std::string& action) {
        // Account and Score differ only in the page. The server refuses an action sent to the
        // wrong one, so each helper must be used with its own actions.
        return Between(server.Post("/MantoAccount.php", WithHeader(fields, action)));
    }
    std::string Score(const Fields& fields, const std::string& action) {
        return Between(server.Post("/Zarn.php", WithHeader(fields, action)));
    }
    std::string SignUp(const std::string& email, const std::string& nick,
                       const std::string& password = "secret") {
        // The reply is the new account's id as text, or a line feed and a message. A password
        // reset has to repeat this birth date.
        return Account({{"Manto_Account::email", email},
                        {"Manto_Account::nick", nick},
                        {"Manto_Account::passwd", password},
                        {"Manto_Account::birth_date", "1999-12-31"}},
                       "signUp");
    }
    std::string SignIn(const std::string& email, const std::string& password) {
        // Success gives the nick, a tab and the id, as in "Killed\t1".
        return Account({{"Manto_Account::email", email}, {"Manto_Account::passwd", password}}, "signIn");
    }
    std::string Set(const std::string& user, int map, int value, bool get) {
        Fields f{{"Zarn_MOB_Score::user_id", user},
                 {"Zarn_MOB_Score::map_id", std::to_string(map)},
                 {"Zarn_MOB_Score::value", std::to_string(value)}};
        std::string body = server.Post("/Zarn.php", [&] {
            Fields all = WithHeader(f, "setHighscore");
            // With `get` the reply is the section's table in place of "OK".
            if (get) all.push_back({"get", "1"});
            return all;
        }());
        return Between(body);
    }
    std::string Get(int map, const std::string& user = "-1") {
        // A user id of -1 reads the table without being signed in. Each row is rank, time and
        // nick, separated by tabs and ended by a line feed.
        return Score({{"Zarn_MOB_Score::user_id", user}, {"Zarn_MOB_Score::map_id", std::to_string(map)}},
                     "getHighscore");
    }

    bool Postgres() const { return GetParam() == "postgresql"; }

    TempDir dir;
    std::string db;
    // Not owned: the instance outlives the test and serves the next one.
    PostgresInstance* postgres = nullptr;
    // Declared last so that it is destroyed first: the server is killed before `dir` removes the
    // files it has open.
    ServerProcess server;
};

// The parameter itself names the case, which works because googletest allows letters, digits and
// underscores there; a new store name has to keep to these.
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Follows one account from sign-up through a mailed reset to the stored password. The steps build
// on each other: the old password must work until the link is confirmed, and must fail from then
// on.
TEST_P(ServerTest, AccountsSignUpSignInAndReset) {
    const std::string id = SignUp("o'brien@example.com", "Robert'); DROP TABLE accounts;--");
    ASSERT_EQ(id, "1");
    // The e-mail matches without letter case; the nick comes back as typed, SQL and all.
    EXPECT_EQ(SignIn("O'Brien@Example.com", "secret"), "Robert'); DROP TABLE accounts;--\t1");
    // A wrong password and an unknown e-mail get the same text, so the reply does not tell whether
    // the account exists.
    EXPECT_EQ(SignIn("o'brien@example.com", "Secret"), "\nIncorrect email or password");
    EXPECT_EQ(SignIn("nobody@example.com", "secret"), "\nIncorrect email or password");
    EXPECT_EQ(SignUp("O'BRIEN@example.com", "Other"),
              "\nThis email cannot be used for a new account: if it is yours, sign in or reset the password");
    // Nicks are compared without letter case too, though they are shown as typed.
    EXPECT_EQ(SignUp("other@example.com", "robert'); drop table accounts;--"),
              "\nThis nick is already taken");
    // The two refused sign-ups used up no id, so this account is number 2.
    EXPECT_EQ(SignUp("second@example.com", "Second"), "2");

    // A reset changes nothing at once: the same reply whether or not the e-mail and birth date match,
    // and a mail with a link only to the account's own address.
    Fields reset{{"Manto_Account::email", "o'brien@example.com"},
                 {"Manto_Account::passwd", "n3w pass"},
                 {"Manto_Account::birth_date", "2000-01-01"}};
    const std::string checkMail = Account(reset, "resetPassword");
    EXPECT_TRUE(checkMail.starts_with("Check your mail")) << checkMail;
    reset[0].second = "nobody@example.com";
    EXPECT_EQ(Account(reset, "resetPassword"), checkMail);
    // Neither the wrong birth date nor the unknown e-mail produced a mail, although both got the
    // usual reply.
    EXPECT_TRUE(Mails().empty());
    reset[0].second = "o'brien@example.com";
    reset[2].second = "1999-12-31";
    EXPECT_EQ(Account(reset, "resetPassword"), checkMail);
    EXPECT_EQ(SignIn("o'brien@example.com", "secret"), "Robert'); DROP TABLE accounts;--\t1");
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find("To: <o'brien@example.com>"), std::string::npos) << mails[0];
    const auto at = mails[0].find("/MantoAccount.php?reset=");
    ASSERT_NE(at, std::string::npos) << mails[0];
    const std::string link =
        mails[0].substr(mails[0].rfind("http://", at), at - mails[0].rfind("http://", at)) +
        mails[0].substr(at, 24 + 64);
    const std::string token = link.substr(link.size() - 64);
    const std::string page = "/MantoAccount.php?reset=" + token;
    // No public URL is configured here, so the link has to carry the server's own address and the
    // port it was given.
    EXPECT_EQ(link, "http://127.0.0.1:" + std::to_string(server.Port()) + page);

    // The link's page asks for the new password again; only the one typed in the game sets it, once.
    const std::string opened =
        Exchange(server.Port(), "GET " + page + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(StatusOf(opened), 200);
    EXPECT_NE(opened.find("name=\"reset\" value=\"" + token + "\""), std::string::npos) << opened;
    // This form has neither key hash nor action, as it is posted from the mailed page and not by
    // the game; the token alone stands for the request.
    auto confirm = [&](const std::string& password) {
        return Exchange(server.Port(),
                        FormRequest("/MantoAccount.php", {{"reset", token}, {"password", password}}));
    };
    // A wrong password leaves both the account and the token as they were, which is why the right
    // one still succeeds below.
    EXPECT_NE(confirm("chosen by someone else").find("not the new password"), std::string::npos);
    EXPECT_EQ(SignIn("o'brien@example.com", "secret"), "Robert'); DROP TABLE accounts;--\t1");
    EXPECT_NE(confirm("n3w pass").find("Your new password is set"), std::string::npos);
    EXPECT_EQ(SignIn("o'brien@example.com", "secret"), "\nIncorrect email or password");
    EXPECT_EQ(SignIn("o'brien@example.com", "n3w pass"), "Robert'); DROP TABLE accounts;--\t1");
    EXPECT_EQ(StatusOf(confirm("n3w pass")), 404) << "a link works once";

    // Passwords are kept as argon2id strings only, never as the typed text.
    const int status = server.Kill(15);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "SIGTERM stops the server in order";
    if (Postgres()) {
        const std::string stored =
            postgres->Query(db.substr(14, db.find('?') - 14), "SELECT passwd FROM accounts");
        // Query returns one line per account, so this looks at the first password only, while the
        // search below covers all of them.
        EXPECT_TRUE(stored.starts_with("$argon2id$")) << stored;
        EXPECT_EQ(stored.find("n3w pass"), std::string::npos);
        return;
    }
    // Recent SQLite changes may still be in the write-ahead log, so both files are searched.
    std::string stored = ReadFile(dir.Path("zarn.sqlite")) + ReadFile(dir.Path("zarn.sqlite-wal"));
    EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
    EXPECT_EQ(stored.find("n3w pass"), std::string::npos);
    for (const char* file : {"zarn.sqlite", "zarn.sqlite-wal"}) {
        if (!std::filesystem::exists(dir.Path(file))) continue; // a clean stop folds the log back in
        auto mode = std::filesystem::status(dir.Path(file)).permissions();
        // The mask keeps only the bits of group and others: mode 0600 leaves nothing, while 0640
        // would leave the group's read bit and fail.
        EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none)
            << file << " is readable by others";
    }
}

TEST_P(ServerTest, ScoresKeepEachPlayersBestAndTheTableShowsTenBestFirst) {
    // Signing up in order makes the loop number the account id as well, so the code below can use
    // it as the user id.
    for (int i = 1; i <= 12; ++i)
        ASSERT_EQ(SignUp("p" + std::to_string(i) + "@x.io", "P" + std::to_string(i)), std::to_string(i));
    // Players 1..12 post 12000 down to 1000 (player 12 is the best) on section 9.
    for (int i = 1; i <= 12; ++i)
        ASSERT_EQ(Set(std::to_string(i), 9, 13000 - 1000 * i, false), "OK");
    // A worse time never replaces a better one; a better one does. Player 3 ties player 4.
    EXPECT_EQ(Set("12", 9, 5000, false), "OK");
    // Player 3 improves from 10000 to 9000, the time player 4 already has. Player 2 keeps 11000,
    // as 99000 is worse.
    Set("3", 9, 9000, false);
    Set("2", 9, 99000, false);

    const std::string table = Set("1", 9, 12500, true); // the same request also returns the table
    // Equal times share a rank, so 9 appears twice, with P4, who posted that time first, above P3.
    // Ten rows are the limit, which leaves out players 2 and 1.
    EXPECT_EQ(table, "1\t1000\tP12\n2\t2000\tP11\n3\t3000\tP10\n4\t4000\tP9\n5\t5000\tP8\n"
                     "6\t6000\tP7\n7\t7000\tP6\n8\t8000\tP5\n9\t9000\tP4\n9\t9000\tP3\n");
    EXPECT_EQ(Get(9), table);
    EXPECT_EQ(Get(9, "5"), table) << "the reader's id does not change the table";
    EXPECT_EQ(Get(10), "") << "another section has its own, empty table";
    // Both values sit on their limits: 72 is the last section, and 1000 is half the platinum time
    // of 2000, the smallest score accepted.
    EXPECT_EQ(Set("1", 72, 1000, true), "1\t1000\tP1\n");
}

// Each case spoils a valid request in one way and names a part of the message it expects, so a
// refusal for another reason fails too. The store is compared with its starting state at the end.
TEST_P(ServerTest, BadInputGetsAnErrorReplyAndStoresNothing) {
    ASSERT_EQ(SignUp("real@x.io", "Real"), "1");
    ASSERT_EQ(Set("1", 3, 5000, false), "OK");
    const std::string big(1 << 20, 'a');
    // The e-mail and password here are used nowhere else, so signing in with them later shows
    // whether a bad sign-up was stored.
    const Fields good{{"Manto_Account::email", "bad@x.io"},
                      {"Manto_Account::nick", "Bad"},
                      {"Manto_Account::passwd", "pw"},
                      {"Manto_Account::birth_date", "2001-02-28"}};
    // A name that matches no field, such as "", leaves the form valid for callers that spoil it
    // themselves.
    auto signUpWith = [&](const std::string& name, const std::string& value) {
        Fields f = good;
        for (auto& [k, v] : f)
            if (k == name) v = value;
        return WithHeader(f, "signUp");
    };
    auto scoreWith = [&](const std::string& name, const std::string& value) {
        // The header is added before the replacement, so "hash" can be replaced as well. The value
        // 1500 beats the stored 5000, so a bad request that got through would show in the table.
        Fields f = WithHeader({{"Zarn_MOB_Score::user_id", "1"},
                               {"Zarn_MOB_Score::map_id", "3"},
                               {"Zarn_MOB_Score::value", "1500"}},
                              "setHighscore");
        for (auto& [k, v] : f)
            if (k == name) v = value;
        return f;
    };
    auto without = [](Fields f, const std::string& name) {
        std::erase_if(f, [&](const auto& p) { return p.first == name; });
        return f;
    };
    struct Case {
        const char* what;
        std::string page;
        Fields fields;
        std::string message; // expected within the error
    };
    const Case cases[] = {
        {"wrong hash", "/MantoAccount.php",
         [&] {
             auto f = signUpWith("", "");
             // f[0] is the hash that WithHeader put in front; this one is well formed but made
             // from another key.
             f[0].second = platform::Md5Hex("guess");
             return f;
         }(),
         "not allowed"},
        {"no hash", "/Zarn.php", without(scoreWith("", ""), "hash"), "not allowed"},
        {"1 MB hash", "/Zarn.php", scoreWith("hash", big), "too large"},
        {"unknown action", "/MantoAccount.php",
         [&] {
             auto f = signUpWith("", "");
             // The last field is the action, so only that changes.
             f.back().second = "dropAll";
             return f;
         }(),
         "Unknown action"},
        {"score action on the account page", "/MantoAccount.php", scoreWith("", ""), "Unknown action"},
        {"no action", "/Zarn.php", without(scoreWith("", ""), "serverAction"), "serverAction"},
        {"missing nick", "/MantoAccount.php", without(signUpWith("", ""), "Manto_Account::nick"),
         "missing field Manto_Account::nick"},
        {"field twice", "/MantoAccount.php",
         [&] {
             auto f = signUpWith("", "");
             // The form now holds two nicks, and the server must refuse it instead of choosing
             // one.
             f.push_back({"Manto_Account::nick", "Two"});
             return f;
         }(),
         "twice"},
        {"1 MB nick", "/MantoAccount.php", signUpWith("Manto_Account::nick", big), "too large"},
        {"nick of 33 bytes", "/MantoAccount.php", signUpWith("Manto_Account::nick", std::string(33, 'n')),
         "longer than 32"},
        {"1 MB password", "/MantoAccount.php", signUpWith("Manto_Account::passwd", big), "too large"},
        {"1 MB e-mail", "/MantoAccount.php", signUpWith("Manto_Account::email", big + "@x.io"), "too large"},
        {"tab in nick", "/MantoAccount.php", signUpWith("Manto_Account::nick", "a\tb"), "control"},
        {"line feed in nick", "/MantoAccount.php", signUpWith("Manto_Account::nick", "a\nb"), "control"},
        {"invalid UTF-8 nick", "/MantoAccount.php", signUpWith("Manto_Account::nick", "\xc3("), "UTF-8"},
        {"SQL in e-mail", "/MantoAccount.php",
         signUpWith("Manto_Account::email", "x@y.io'; DELETE FROM scores;--"), "Incorrect email format"},
        {"e-mail with a space", "/MantoAccount.php", signUpWith("Manto_Account::email", " bad@x.io"),
         "Incorrect email format"},
        {"no at sign", "/MantoAccount.php", signUpWith("Manto_Account::email", "bad.x.io"),
         "Incorrect email format"},
        {"29 February of 2001", "/MantoAccount.php", signUpWith("Manto_Account::birth_date", "2001-02-29"),
         "birth date"},
        {"SQL in birth date", "/MantoAccount.php", signUpWith("Manto_Account::birth_date", "1' OR '1'="),
         "birth date"},
        {"empty password", "/MantoAccount.php", signUpWith("Manto_Account::passwd", ""), "empty field"},
        {"zero score", "/Zarn.php", scoreWith("Zarn_MOB_Score::value", "0"), "Impossible score"},
        {"negative score", "/Zarn.php", scoreWith("Zarn_MOB_Score::value", "-5"), "Impossible score"},
        {"score above a day", "/Zarn.php", scoreWith("Zarn_MOB_Score::value", "86400001"),
         "Impossible score"},
        {"score past int", "/Zarn.php", scoreWith("Zarn_MOB_Score::value", "99999999999"),
         "not a decimal integer"},
        {"SQL in score", "/Zarn.php", scoreWith("Zarn_MOB_Score::value", "1 OR 1=1"),
         "not a decimal integer"},
        {"SQL in map id", "/Zarn.php", scoreWith("Zarn_MOB_Score::map_id", "3 OR 1=1"),
         "not a decimal integer"},
        {"map id 0", "/Zarn.php", scoreWith("Zarn_MOB_Score::map_id", "0"), "Unknown map"},
        {"map id 73", "/Zarn.php", scoreWith("Zarn_MOB_Score::map_id", "73"), "Unknown map"},
        {"nobody signed in", "/Zarn.php", scoreWith("Zarn_MOB_Score::user_id", "-1"), "Sign in"},
        {"unknown player", "/Zarn.php", scoreWith("Zarn_MOB_Score::user_id", "999"), "Sign in again"},
        {"SQL in user id", "/Zarn.php", scoreWith("Zarn_MOB_Score::user_id", "1 OR 1=1"),
         "not a decimal integer"},
        {"get is 2", "/Zarn.php",
         [&] {
             auto f = scoreWith("", "");
             // Only the value differs from the request for a table, which sends "1".
             f.push_back({"get", "2"});
             return f;
         }(),
         "get"},
        {"unknown page", "/Admin.php", scoreWith("", ""), "Unknown page"},
    };
    for (const Case& c : cases) {
        std::string reply = Between(server.Post(c.page, c.fields));
        // Errors begin with a line feed and successful replies do not, which is how a client tells
        // them apart. A lost connection gives "<no markers>" and fails here. The printed reply is
        // cut to 200 bytes because some inputs are a megabyte long.
        EXPECT_TRUE(reply.starts_with("\n")) << c.what << ": " << reply.substr(0, 200);
        EXPECT_NE(reply.find(c.message), std::string::npos) << c.what << ": " << reply.substr(0, 200);
    }
    struct RawCase {
        const char* what;
        std::string body, type, message;
    };
    // These bodies skip the form encoder. The garbage still parses as a form, only one without a
    // hash, so it is refused for the key and not as malformed. 5 << 20 is 5242880 bytes.
    const RawCase raw[] = {
        {"JSON body", "{\"hash\":\"" + hash + "\"}", "application/json", "malformed form"},
        {"garbage form", "%%%&&&===", "application/x-www-form-urlencoded", "not allowed"},
        {"5 MB of text", std::string(5 << 20, 'a'), "text/plain", "too large"},
    };
    for (const RawCase& c : raw) {
        std::string reply = Between(server.PostRaw("/Zarn.php", c.body, c.type));
        EXPECT_TRUE(reply.starts_with("\n")) << c.what << ": " << reply.substr(0, 200);
        EXPECT_NE(reply.find(c.message), std::string::npos) << c.what << ": " << reply.substr(0, 200);
    }
    // Nothing of the above reached the store: no new account, the table as it was.
    EXPECT_EQ(SignIn("bad@x.io", "pw"), "\nIncorrect email or password");
    EXPECT_EQ(Get(3), "1\t5000\tReal\n");
    // Reading checks the section id just as posting does, and gives an error instead of an empty
    // table.
    EXPECT_EQ(Get(73), "\nUnknown map");
}

// SIGKILL leaves the server no chance to finish any work, so a score found afterwards must have
// been handed to the store before "OK" was sent.
TEST_P(ServerTest, ACommittedScoreSurvivesSigkill) {
    ASSERT_EQ(SignUp("k@x.io", "Killed"), "1");
    ASSERT_EQ(Set("1", 40, 31337, false), "OK");
    int status = server.Kill(9);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == 9);
    // The new process may get another port; the helpers ask `server` for it on each request, so
    // they need no change.
    ASSERT_TRUE(StartServer());
    EXPECT_EQ(Get(40), "1\t31337\tKilled\n");
    EXPECT_EQ(SignIn("k@x.io", "secret"), "Killed\t1");
}

TEST(ServerCommandLine, SettingsFromConfigFileAndEnvironment) {
    TempDir dir;
    // The file also exercises the syntax: a comment line, and blanks around the '='. The key is
    // not in it and comes from the environment below.
    WriteFile(dir.Path("zarn.conf"), "# local service\nport = 0\ndb = " + dir.Path("db.sqlite") +
                                         "\nbase = /Develop/\nlisten = 127.0.0.1\n");
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--config", dir.Path("zarn.conf")}, {{"ZARN_CLIENT_KEY", clientKey}}))
        << server.FirstLine();
    const Fields get =
        WithHeader({{"Zarn_MOB_Score::user_id", "-1"}, {"Zarn_MOB_Score::map_id", "1"}}, "getHighscore");
    // The base folder goes in front of the page names, and the same page at the root is then
    // unknown.
    EXPECT_EQ(Between(server.Post("/Develop/Zarn.php", get)), "") << "an empty table under the base folder";
    EXPECT_EQ(Between(server.Post("/Zarn.php", get)), "\nUnknown page");
}

// The cases with a wrong or missing setting supply what else is needed, so the message shows which
// check stopped the start.
TEST(ServerCommandLine, RefusesToStartWithoutWhatItNeeds) {
    TempDir dir;
    const std::string db = dir.Path("db.sqlite");
    // A lone line feed counts as an empty key, not as a key of one character.
    WriteFile(dir.Path("empty-key"), "\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string message;
    };
    const Case cases[] = {
        {"no key anywhere", {"--port", "0", "--db", db}, {}, "no client key"},
        {"an empty key file", {"--port", "0", "--db", db, "--key-file", dir.Path("empty-key")}, {}, "empty"},
        {"a missing key file",
         {"--port", "0", "--db", db, "--key-file", dir.Path("none")},
         {},
         "cannot read"},
        {"the key on the command line", {"--port", "0", "--db", db, "--key", clientKey}, {}, "never given"},
        {"no port", {"--db", db}, {{"ZARN_CLIENT_KEY", clientKey}}, "--port is required"},
        {"port out of range", {"--port", "70000", "--db", db}, {{"ZARN_CLIENT_KEY", clientKey}}, "--port"},
        {"no database", {"--port", "0"}, {{"ZARN_CLIENT_KEY", clientKey}}, "--db is required"},
        {"half of TLS",
         {"--port", "0", "--db", db, "--tls-cert", "c.pem"},
         {{"ZARN_CLIENT_KEY", clientKey}},
         "together"},
        {"unknown option",
         {"--port", "0", "--db", db, "--verbose", "1"},
         {{"ZARN_CLIENT_KEY", clientKey}},
         "unknown option"},
    };
    for (const Case& c : cases) {
        // RunToEnd returns only when the process ends, so a server that started in spite of the
        // bad settings would keep the test waiting here.
        RunResult run = RunToEnd(c.args, c.env);
        EXPECT_EQ(run.exitCode, 2) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
    }
    // Help needs no key, port or database, and unlike the refusals it ends with status 0.
    RunResult help = RunToEnd({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* topic : {"--key-file", "postgresql://", "--trusted-proxy", "TLS-terminating proxy"})
        EXPECT_NE(help.output.find(topic), std::string::npos) << topic;
}

// A mail relay on loopback that accepts one mail and keeps what it was told.
class FakeRelay {
public:
    // The socket is listening and `port` is set before the thread starts, so a client can connect
    // as soon as the constructor returns. Port 0 in the address lets the kernel choose, and
    // getsockname tells which one it took.
    FakeRelay() {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), size);
        listen(listener, 4);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~FakeRelay() {
        // Shutting the listener down wakes a Serve still waiting for a client, so join need not
        // sit out the 20 seconds when no mail ever comes.
        shutdown(listener, SHUT_RDWR);
        close(listener);
        thread.join();
    }
    int port = 0;
    std::string conversation; ///< everything the client sent, once the mail is in

private:
    // Serves one connection and then ends. Each wait is limited to 20 seconds, so a silent client
    // cannot hold the thread for good.
    void Serve() {
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) return;
        int c = accept(listener, nullptr, nullptr);
        if (c < 0) return;
        auto say = [&](const char* line) { send(c, line, std::strlen(line), MSG_NOSIGNAL); };
        // In SMTP the server speaks first: the client sends nothing until it has this greeting.
        say("220 relay.test ESMTP\r\n");
        std::string heard;
        bool inData = false;
        char buffer[4096];
        for (;;) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, 20000) <= 0) break;
            ssize_t n = recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            heard.append(buffer, static_cast<std::size_t>(n));
            // One recv may bring several lines or only part of one. Complete lines are handled
            // here, and a remainder such as "MAIL FR" stays in `heard` until the rest arrives.
            for (std::size_t end; (end = heard.find("\r\n")) != std::string::npos;) {
                std::string line = heard.substr(0, end);
                conversation += line + "\n";
                heard.erase(0, end + 2);
                if (inData) {
                    // Within the mail a line with a single dot marks the end. The lines before it
                    // get no answer, since SMTP expects one reply for the whole mail.
                    if (line == ".") {
                        inData = false;
                        say("250 queued\r\n");
                    }
                } else if (line.rfind("EHLO", 0) == 0) {
                    // The dash after the first 250 says that more lines follow; the blank after
                    // the second marks the last one.
                    say("250-relay.test\r\n250 8BITMIME\r\n");
                } else if (line == "DATA") {
                    inData = true;
                    say("354 go on\r\n");
                } else if (line == "QUIT") {
                    say("221 bye\r\n");
                    // Closing and returning here ends the session without reaching the close below
                    // the loop, so the descriptor is closed once.
                    close(c);
                    return;
                } else {
                    // Commands without a branch of their own, such as MAIL FROM and RCPT TO, are
                    // simply accepted.
                    say("250 OK\r\n");
                }
            }
        }
        close(c);
    }

    int listener = -1;
    std::thread thread;
};

TEST(ServerMail, AResetLinkGoesOutThroughTheConfiguredRelay) {
    TempDir dir;
    // The relay comes before the server, which needs its port at the start; being declared later,
    // the server is also destroyed first.
    FakeRelay relay;
    WriteMaps(dir.Path("maps.json"), 2000);
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--port", "0", "--db", dir.Path("db.sqlite"), "--maps", dir.Path("maps.json"),
                              "--smtp-url", "smtp://127.0.0.1:" + std::to_string(relay.port), "--mail-from",
                              "zarn@relay.test", "--public-url", "https://zarn.example/Develop"},
                             {{"ZARN_CLIENT_KEY", clientKey}}));
    ASSERT_EQ(
        Between(server.Post("/MantoAccount.php", WithHeader({{"Manto_Account::email", "me@x.io"},
                                                             {"Manto_Account::nick", "Me"},
                                                             {"Manto_Account::passwd", "old"},
                                                             {"Manto_Account::birth_date", "1990-01-01"}},
                                                            "signUp"))),
        "1");
    // The birth date must be the one given at sign-up: the reply would be the same for a wrong
    // one, but no mail would go out.
    const std::string reply =
        Between(server.Post("/MantoAccount.php", WithHeader({{"Manto_Account::email", "me@x.io"},
                                                             {"Manto_Account::passwd", "new"},
                                                             {"Manto_Account::birth_date", "1990-01-01"}},
                                                            "resetPassword")));
    EXPECT_TRUE(reply.starts_with("Check your mail")) << reply;
    server.Kill(15); // a clean stop sends what is queued
    EXPECT_NE(relay.conversation.find("MAIL FROM:<zarn@relay.test>"), std::string::npos)
        << relay.conversation;
    EXPECT_NE(relay.conversation.find("RCPT TO:<me@x.io>"), std::string::npos) << relay.conversation;
    // The link starts with the configured public URL, including its folder, and not with the
    // loopback address the server listens on.
    EXPECT_NE(relay.conversation.find("https://zarn.example/Develop/MantoAccount.php?reset="),
              std::string::npos)
        << relay.conversation;
}

TEST(ServerTls, ServesThePagesOverHttpsWithTheGivenCertificate) {
    TempDir dir;
    const std::string cert = dir.Path("cert.pem"), key = dir.Path("key.pem");
    // Makes a self-signed certificate. The address is also given as an alternative name because
    // the client connects by IP and checks it there; -nodes leaves the key unencrypted, so no
    // passphrase is asked for.
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl program to make a test certificate";
    ServerProcess server;
    ASSERT_TRUE(
        server.Start({"--port", "0", "--db", dir.Path("db.sqlite"), "--tls-cert", cert, "--tls-key", key},
                     {{"ZARN_CLIENT_KEY", clientKey}}));
    const Fields get =
        WithHeader({{"Zarn_MOB_Score::user_id", "-1"}, {"Zarn_MOB_Score::map_id", "1"}}, "getHighscore");
    httplib::Params params(get.begin(), get.end());
    httplib::SSLClient client("127.0.0.1", server.Port());
    // A self-signed certificate is its own authority, so it is given to the client as the one to
    // trust. With verification on, the handshake succeeds only if the server presents it.
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    auto reply = client.Post("/Zarn.php", params);
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    // The whole body is compared here, so nothing may stand outside the markers; an empty table
    // leaves nothing between them.
    EXPECT_EQ(reply->body, "<!--START--><!--END-->");
    EXPECT_EQ(server.Post("/Zarn.php", get), "") << "plain HTTP gets no reply from the TLS port";
}

} // namespace
