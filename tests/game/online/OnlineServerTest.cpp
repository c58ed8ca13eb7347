// The game's online code against the real zarn-server through the main loop: accounts, the saved sign-in,
// score tables, and the ways a connection fails (time-out, no network, abort at quit).
#include "game/core/AppController.h"
#include "game/core/AppServices.h"
#include "game/core/Scene.h"
#include "game/online/account/ServerHelper.h"
#include "game/online/account/SignInResponseData.h"
#include "game/online/account/SignUpData.h"
#include "game/online/scores/PendingScores.h"
#include "game/online/scores/ScoreTable.h"
#include "game/online/scores/ServerHelper.h"
#include "game/online/web/Reply.h"
#include "game/persistence/Cells.h"
#include "game/persistence/Storage.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/os/Digest.h"
#include "tests/game/online/OnlineFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace onlinetest;
using Common::Account::FormTexts;
using Common::Account::SignInResponseData;
using Common::Account::SignUpData;
using Common::Server::Web::WebServer;
namespace Account = Common::Account;

namespace {

using Calls = std::vector<std::string>;

// Both helpers turn an asynchronous request into a plain call: they build it with MakeRequest,
// hand it to the account ServerHelper, and run the main loop through RunUntil until the outcome
// has ended. Neither signs the player in locally, so a test that needs a signed-in player calls
// MantoAccount::SignIn itself.
class OnlineServerTest : public OnlineFixture {
protected:
    /// Signs a new account up through the game's request; its local id.
    int SignUp(const std::string& email, const std::string& nick, const std::string& password) {
        // The password goes in twice because the form has a repeat field, and the form is checked
        // before sending, so a bad test input shows up here and not as a refusal by the server.
        const SignUpData data(FormTexts{email, "12/31/1990", password, password}, nick, "en_US");
        EXPECT_TRUE(data.IsValid(true).Valid());
        Outcome outcome;
        Account::ServerHelper::SignUp(MakeRequest(outcome), data);
        EXPECT_TRUE(RunUntil([&] { return outcome.Ended(); }));
        EXPECT_EQ(outcome.calls, Calls{"complete"}) << outcome.text;
        // The reply to a sign-up is the bare id. Text that is no number gives an empty optional,
        // so an unexpected reply cannot pass for id 0.
        const auto id = Common::Server::Web::Response(outcome.text).Int();
        EXPECT_TRUE(id.has_value()) << outcome.text;
        // The checks above are EXPECT and not ASSERT because ASSERT needs a void function. After a
        // failure the caller therefore goes on with -1, the id that is also posted when nobody is
        // signed in.
        return id.value_or(-1);
    }

    // Checks just that the request ended, not how, because callers use it for right and wrong
    // passwords alike and compare the calls themselves.
    Outcome SignIn(const std::string& email, const std::string& password) {
        Outcome outcome;
        Account::ServerHelper::SignIn(MakeRequest(outcome), email, password);
        EXPECT_TRUE(RunUntil([&] { return outcome.Ended(); }));
        return outcome;
    }
};

/// A socket on a free loopback port that accepts connections (the kernel does) and never answers.
class SilentServer {
public:
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0 here, which lets the kernel pick a free one, so tests
        // do not collide over a fixed port.
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 8);
        socklen_t length = sizeof address;
        // The chosen port is known only after bind, so it is read back here. It comes in network
        // byte order, hence the ntohs below.
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd); }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    int fd = -1;
    int port = 0;
};

/// A loopback HTTP server that reads each request whole and answers it with one canned response.
class CannedServer {
public:
    // The socket listens and the port is known before the constructor returns, so a test may pass
    // Address() on at once. A client that connects before the thread reaches accept waits in the
    // backlog.
    explicit CannedServer(std::string response) : response(std::move(response)) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 8);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // The thread starts last because Serve uses fd and response, which must have their final
        // values by then.
        thread = std::thread([this] { Serve(); });
    }
    ~CannedServer() {
        // Wakes the thread if it is blocked in accept. The call then returns a negative value and
        // Serve ends; closing the descriptor alone does not reliably wake it on Linux, and the
        // join below would hang.
        shutdown(fd, SHUT_RDWR);
        close(fd);
        // Serve reads the members, so the thread must be over before they are destroyed.
        // Destroying a thread that is still joinable would also end the process.
        thread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    // Handles one connection at a time: reads until the whole request has arrived, writes the
    // canned response, closes, and goes back to accept. Reading it whole matters because closing a
    // socket with unread data can reset the connection and lose the response.
    void Serve() {
        for (;;) {
            const int client = accept(fd, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            // npos stands for "the end of the headers has not been seen". Afterwards this is the
            // size of the whole request in bytes, and the loop runs until that many have come in.
            std::size_t need = std::string::npos;
            while (need == std::string::npos || request.size() < need) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                // The client closed or the read failed. The loop ends with what has arrived, and
                // the response is still written.
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
                const std::size_t headerEnd = request.find("\r\n\r\n");
                // The size is worked out once, when the blank line first shows up; a read may end
                // in the middle of the headers, so the search covers all the text gathered so far.
                if (need == std::string::npos && headerEnd != std::string::npos) {
                    const std::size_t at = request.find("Content-Length: ");
                    // Without a Content-Length the body counts as empty. The 16 skips the header's
                    // name, colon and space, and stoul stops at the first character that is no
                    // digit, so the rest of the request does no harm.
                    const std::size_t body =
                        at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
                    // The 4 is the blank line itself. With 120 bytes before it and a body of 30,
                    // need is 120 + 4 + 30 = 154.
                    need = headerEnd + 4 + body;
                }
            }
            (void)!write(client, response.data(), response.size());
            // Ends the response, as its "Connection: close" announces. With an empty canned
            // response this is the whole answer: the client sees the connection close without a
            // byte.
            close(client);
        }
    }

    // Set before the thread starts and only read by Serve after that, so it needs no lock.
    std::string response;
    int fd = -1;
    int port = 0;
    std::thread thread;
};

// Builds the raw response for CannedServer. The length is counted in bytes, so a body that is not
// valid UTF-8 also arrives whole; the reason phrase is "X" whatever the status is.
std::string Http(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

TEST_F(OnlineServerTest, BrokenRepliesFailTheRequestWithoutAMessage) {
    struct Case {
        const char* what;
        std::string response;
        Calls expected;
    };
    // A page that sends the fallback text itself, between proper markers, must fail just like a
    // page without markers.
    const std::string fallback(Common::Server::Web::Reply::fallback);
    const Case cases[] = {
        {"markers", Http(200, "junk<!--START-->42<!--END-->junk"), {"complete"}},
        {"no markers", Http(200, "<html>maintenance</html>"), {"fail", "abort"}},
        {"truncated", Http(200, "<!--START-->42<!--EN"), {"fail", "abort"}},
        {"fallback between the markers",
         Http(200, "<!--START-->" + fallback + "<!--END-->"),
         {"fail", "abort"}},
        {"not UTF-8", Http(200, "<!--START-->\xff\xfe\xfd<!--END-->"), {"fail", "abort"}},
        {"server error", Http(500, "<!--START-->42<!--END-->"), {"fail", "abort"}},
        {"connection closed at once", "", {"fail", "abort"}},
    };
    for (const Case& c : cases) {
        // Each case has its own server, on its own port, which is shut down at the end of the
        // pass; the address must therefore be set again every time.
        CannedServer canned(c.response);
        UseAddress(canned.Address());
        // The display is shared by the cases. Without this the second case would find two "close"
        // entries and the check below would fail.
        display->calls.clear();
        Outcome outcome;
        ServerHelper::GetHighscore(MakeRequest(outcome), 1);
        ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); })) << c.what;
        EXPECT_EQ(outcome.calls, c.expected) << c.what;
        // Exactly one entry: the display is closed, and no "error:" follows even for the failing
        // cases, unlike the time-out and the missing network further down.
        EXPECT_EQ(display->calls, Calls{"close"}) << c.what;
        // Only the well-formed reply has a text to compare, and the junk around the markers must
        // be gone from it.
        if (c.expected == Calls{"complete"}) {
            EXPECT_EQ(outcome.text, "42");
        }
    }
}

TEST_F(OnlineServerTest, SignUpThenSignInSavesTheProtectedSignIn) {
    const int id = SignUp("p@example.com", "Speedy", "secret");
    EXPECT_GT(id, 0);
    EXPECT_EQ(display->calls, Calls{"close"}); // closed once, before the callbacks
    EXPECT_GT(display->updates, 0);

    // Differs from the real password only in the case of the first letter, so this also shows that
    // case counts.
    const Outcome wrong = SignIn("p@example.com", "Secret");
    // An ASSERT because the next lines index both entries. A refusal by the service gives "fail"
    // and a message, where a broken reply gives "fail" and "abort".
    ASSERT_EQ(wrong.calls.size(), 2u);
    EXPECT_EQ(wrong.calls[0], "fail");
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(wrong.calls[1].rfind("error:", 0), 0u) << wrong.calls[1]; // the service's message alone
    EXPECT_NE(wrong.calls[1], "error:");

    const Outcome right = SignIn("p@example.com", "secret");
    ASSERT_EQ(right.calls, Calls{"complete"});
    const SignInResponseData data{Common::Server::Web::Response(right.text)};
    EXPECT_EQ(data.nick, "Speedy");
    EXPECT_EQ(data.localAccount.id, id);

    // The request above only asked the server. This call makes the player signed in locally and
    // writes the saved entry that is examined next.
    MantoAccount::SignIn("p@example.com", data.nick, "secret", data.localAccount);
    const std::string saved = platform::PlayerPrefs::GetString(MantoAccount::save);
    // The entry is the address, a carriage return, and the protected password. The address stays
    // readable; the last check makes sure that the plain password is nowhere in the entry.
    const std::size_t split = saved.find('\r');
    ASSERT_NE(split, std::string::npos);
    EXPECT_EQ(saved.substr(0, split), "p@example.com");
    EXPECT_TRUE(platform::SecureStorage::IsProtected(saved.substr(split + 1)));
    EXPECT_EQ(saved.find("secret"), std::string::npos);
}

TEST_F(OnlineServerTest, SavedSignInSignsThePlayerInAtStart) {
    const int id = SignUp("p@example.com", "Speedy", "secret");
    struct Case {
        const char* what;
        bool plainSaved; // saved before passwords were protected
    };
    for (const Case c : {Case{"protected", false}, Case{"old plain form", true}}) {
        MantoAccount::Reset();
        // The old form is written straight into the preferences. The protected one is made by a
        // real sign-in, followed by a second Reset that clears the signed-in state but leaves the
        // saved entry to restore from.
        if (c.plainSaved)
            platform::PlayerPrefs::SetString(MantoAccount::save, std::string("p@example.com\rsecret"));
        else
            MantoAccount::SignIn("p@example.com", "Speedy", "secret", LocalAccount{id}),
                MantoAccount::Reset();
        int refreshed = 0;
        MantoAccount::onAccountChanged = [&] { ++refreshed; };
        // signInSavedAccount is a hook that can be empty, as the last application test leaves it,
        // so the services are installed before it is called.
        MantoAccount::InstallServices();
        AppServices::signInSavedAccount();
        ASSERT_TRUE(RunUntil([&] { return MantoAccount::isSignedIn; })) << c.what;
        EXPECT_EQ(MantoAccount::nick, "Speedy") << c.what;
        EXPECT_EQ(MantoAccount::email, "p@example.com") << c.what;
        EXPECT_EQ(MantoAccount::local.id, id) << c.what;
        // One sign-in must report one change: a second call would refresh the listeners twice, and
        // none would leave them showing the signed-out state.
        EXPECT_EQ(refreshed, 1) << c.what;
        const std::string saved = platform::PlayerPrefs::GetString(MantoAccount::save);
        // Holds for both cases, so a successful sign-in also replaces an old plain entry with a
        // protected one.
        EXPECT_TRUE(platform::SecureStorage::IsProtected(saved.substr(saved.find('\r') + 1))) << c.what;
        // Signed in already: nothing more is restored.
        std::string email, password;
        EXPECT_FALSE(MantoAccount::Restore(email, password));
    }
}

TEST_F(OnlineServerTest, RejectedSavedSignInIsForgotten) {
    SignUp("p@example.com", "Speedy", "secret");
    // Save is given only the password, so the address has to be in place first. The password saved
    // here is not the one the account was made with, and the server will refuse it.
    MantoAccount::email = "p@example.com";
    MantoAccount::Save("changed-elsewhere");
    MantoAccount::Reset();
    MantoAccount::TrySignIn();
    // The entry goes away only once the refusal has come back, which takes some frames.
    ASSERT_TRUE(RunUntil([] { return !MantoAccount::Exists(); }));
    EXPECT_FALSE(MantoAccount::isSignedIn);
    EXPECT_EQ(web->OpenConnections(), 0u);
}

TEST_F(OnlineServerTest, SavedSignInWithoutSeparatorOrUnopenableIsNotSent) {
    // The first entry has no carriage return to split at. The second has one, but what follows
    // cannot be opened as a protected password.
    for (const std::string& saved :
         {std::string("p@example.com"), std::string("p@example.com\rv1:garbage")}) {
        platform::PlayerPrefs::SetString(MantoAccount::save, saved);
        std::string email, password;
        EXPECT_FALSE(MantoAccount::Restore(email, password)) << saved;
        EXPECT_EQ(email, "");
        MantoAccount::TrySignIn();
        // Checked right after the call, without running a frame, so no connection was even opened.
        EXPECT_EQ(web->OpenConnections(), 0u);
    }
}

TEST_F(OnlineServerTest, PasswordResetCompletesAndWaitsForTheMailedConfirmation) {
    SignUp("p@example.com", "Speedy", "secret");
    // The reply is the same whether the birth date matches or not (it tells nobody what it is), and the
    // password stays until the link mailed to the account's address confirms the new one.
    for (const char* birth : {"1/1/2000", "December 31, 1990"}) {
        // This form has no nick, which is why it is validated with false where SignUp passes true.
        // The second date is the one SignUp used, written differently, so the loop covers a wrong
        // and a right birth date.
        const SignUpData data(FormTexts{"p@example.com", birth, "fresh", "fresh"}, "en_US");
        ASSERT_TRUE(data.IsValid(false).Valid());
        Outcome outcome;
        Account::ServerHelper::ResetPassword(MakeRequest(outcome), data);
        ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); }));
        EXPECT_EQ(outcome.calls, Calls{"complete"}) << birth;
        EXPECT_TRUE(outcome.text.starts_with("Check your mail")) << outcome.text;
    }
    // Even the request with the right date has changed nothing yet: the old password still works
    // and the new one is refused.
    EXPECT_EQ(SignIn("p@example.com", "secret").calls, Calls{"complete"});
    EXPECT_EQ(SignIn("p@example.com", "fresh").calls.front(), "fail");
}

TEST_F(OnlineServerTest, ScoresAreSetAndTheTableComesBackWithThePlayersRow) {
    const int other = SignUp("o@example.com", "Other", "pw");
    const int mine = SignUp("p@example.com", "Speedy", "pw");
    // Comes to 16 + 4 + 3 + 1 = 24; the final 1 makes the ids start at 1.
    const int mapId = 8 * 2 + 4 * 1 + 3 + 1; // map 2, uphill, the full route

    // Nobody signed in: the table is fetched with user id -1 and nothing is posted.
    Outcome empty;
    ServerHelper::GetHighscore(MakeRequest(empty), mapId);
    ASSERT_TRUE(RunUntil([&] { return empty.Ended(); }));
    ASSERT_EQ(empty.calls, Calls{"complete"});
    // A table without scores still has ten rows, each equal to a default one, so callers can index
    // the rows without checking the size.
    EXPECT_EQ(ScoreTable::Read(Common::Server::Web::Response(empty.text)), std::vector<ScoreTableRow>(10));

    MantoAccount::SignIn("o@example.com", "Other", "pw", LocalAccount{other});
    Outcome first;
    // The worse score goes in first. Lower values rank higher, so the 93210 sent next must push
    // this 95000 from first to second place.
    ServerHelper::SetHighscore(MakeRequest(first, false), mapId, 95000);
    ASSERT_TRUE(RunUntil([&] { return first.Ended(); }));
    EXPECT_EQ(first.calls, Calls{"complete"}) << first.text;

    MantoAccount::SignIn("p@example.com", "Speedy", "pw", LocalAccount{mine});
    Outcome table;
    // Posts the score and gets the table back in the same reply, so the table must already contain
    // the new score.
    ServerHelper::SetAndGetHighscore(MakeRequest(table), mapId, 93210);
    ASSERT_TRUE(RunUntil([&] { return table.Ended(); }));
    ASSERT_EQ(table.calls, Calls{"complete"}) << table.text;
    const auto rows = ScoreTable::Read(Common::Server::Web::Response(table.text));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (ScoreTableRow{"1", 93210, "Speedy"}));
    EXPECT_EQ(rows[1], (ScoreTableRow{"2", 95000, "Other"}));
    EXPECT_EQ(rows[2], ScoreTableRow{});
    // The result is an index from 0 and not the rank, which is "1" here. After the log-out the
    // same rows give -1, because the player is looked up by the current sign-in.
    EXPECT_EQ(ScoreTable::PlayerRow(rows), 0);
    MantoAccount::LogOut();
    EXPECT_EQ(ScoreTable::PlayerRow(rows), -1);
}

TEST_F(OnlineServerTest, RequestsPostTheirFieldsInOrder) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    const std::string hash = platform::Md5Hex(clientKey);
    const Fields header = {{"min_version", "0"}, {"game", "Zarn"}, {"platform", "MOB"}};
    // Builds the expected fields: the hash, the request's own fields, the three header fields, the
    // action, then the tail. For getHighscore that is hash, user_id, map_id, min_version, game,
    // platform, serverAction.
    const auto with = [&](Fields fields, const std::string& action, Fields tail = {}) {
        fields.insert(fields.begin(), {"hash", hash});
        fields.insert(fields.end(), header.begin(), header.end());
        fields.push_back({"serverAction", action});
        fields.insert(fields.end(), tail.begin(), tail.end());
        return fields;
    };
    Outcome outcome;
    // Nobody signed in: user id -1.
    EXPECT_EQ(ServerHelper::GetHighscore(MakeRequest(outcome), 9)->GetForm().Fields(),
              with({{"Zarn_MOB_Score::user_id", "-1"}, {"Zarn_MOB_Score::map_id", "9"}}, "getHighscore"));
    // Id 17 need not exist on the server: the forms are compared as built and no reply is waited
    // for.
    MantoAccount::SignIn("p@example.com", "Speedy", "pw", LocalAccount{17});
    // The same action as SetHighscore below; the "get" field after it is the sole difference
    // between the two forms.
    EXPECT_EQ(ServerHelper::SetAndGetHighscore(MakeRequest(outcome), 5, 999)->GetForm().Fields(),
              with({{"Zarn_MOB_Score::user_id", "17"},
                    {"Zarn_MOB_Score::map_id", "5"},
                    {"Zarn_MOB_Score::value", "999"}},
                   "setHighscore", {{"get", "1"}}));
    EXPECT_EQ(ServerHelper::SetHighscore(MakeRequest(outcome), 5, 999)->GetForm().Fields(),
              with({{"Zarn_MOB_Score::user_id", "17"},
                    {"Zarn_MOB_Score::map_id", "5"},
                    {"Zarn_MOB_Score::value", "999"}},
                   "setHighscore"));
    EXPECT_EQ(Account::ServerHelper::SignIn(MakeRequest(outcome), "p@example.com", "pw")->GetForm().Fields(),
              with({{"Manto_Account::email", "p@example.com"}, {"Manto_Account::passwd", "pw"}}, "signIn"));
    // One set of data serves both requests. The date typed as 12/31/1990 is posted as 1990-12-31,
    // and the reset leaves out the nick.
    const SignUpData data(FormTexts{"p@example.com", "12/31/1990", "pw", "pw"}, "Speedy", "en_US");
    EXPECT_EQ(Account::ServerHelper::SignUp(MakeRequest(outcome), data)->GetForm().Fields(),
              with({{"Manto_Account::email", "p@example.com"},
                    {"Manto_Account::nick", "Speedy"},
                    {"Manto_Account::passwd", "pw"},
                    {"Manto_Account::birth_date", "1990-12-31"}},
                   "signUp"));
    EXPECT_EQ(Account::ServerHelper::ResetPassword(MakeRequest(outcome), data)->GetForm().Fields(),
              with({{"Manto_Account::email", "p@example.com"},
                    {"Manto_Account::passwd", "pw"},
                    {"Manto_Account::birth_date", "1990-12-31"}},
                   "resetPassword"));
    // The requests are still open and their callbacks write to the local outcome, so they are
    // ended while it exists.
    web->AbortAllConnections();
}

TEST_F(OnlineServerTest, AServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    UseAddress(silent.Address());
    // Shortens the limit of this component alone; the last check of the test shows that the shared
    // default is untouched. The 5 seconds given to RunUntil are just an upper bound for the test.
    web->timeoutSeconds = 0.3f;
    Outcome outcome;
    ServerHelper::GetHighscore(MakeRequest(outcome), 1);
    ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); }, 5.0));
    EXPECT_EQ(outcome.calls, (Calls{"fail", "abort"}));
    EXPECT_EQ(display->calls, (Calls{"close", "error:Connection Timeout"}));
    // The request reports its end before its connection is necessarily gone, so the loop gets up
    // to a second more to clear it.
    RunUntil([&] { return web->OpenConnections() == 0; }, 1.0);
    EXPECT_EQ(web->OpenConnections(), 0u);
    EXPECT_EQ(WebServer::connectionTimeout, 12.0f);
}

TEST_F(OnlineServerTest, TheTimeOutCountsRealTimeAlsoInAHeadlessRun) {
    // Headless frames follow a virtual clock and run as fast as they can: far more than the limit of
    // virtual time passes before the limit of real time does.
    platform::MainLoop::clock = platform::MainLoop::Clock::Virtual;
    SilentServer silent;
    UseAddress(silent.Address());
    web->timeoutSeconds = 0.5f;
    Outcome outcome;
    // Taken before the request is made, so the measured span cannot come out shorter than the real
    // wait. A limit counted in virtual time would end the request too early and fail the check for
    // 0.5 seconds.
    const auto start = std::chrono::steady_clock::now();
    ServerHelper::GetHighscore(MakeRequest(outcome), 1);
    ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); }, 5.0));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    EXPECT_EQ(outcome.calls, (Calls{"fail", "abort"}));
    EXPECT_EQ(display->calls, (Calls{"close", "error:Connection Timeout"}));
}

TEST_F(OnlineServerTest, ARequestOnAnInactiveWebComponentFailsAtOnce) {
    web->gameObject().SetActive(false);
    Outcome outcome;
    ServerHelper::GetHighscore(MakeRequest(outcome), 1);
    // No frame has run since the call, so the callbacks must have come from within it.
    EXPECT_EQ(outcome.calls, (Calls{"fail", "abort"})) << "its routine cannot run, so it ends here";
    EXPECT_EQ(web->OpenConnections(), 0u);
}

TEST_F(OnlineServerTest, WithoutNetworkNothingIsSent) {
    setenv("ZARN_OFFLINE", "1", 1);
    // The variable takes effect through the settings, so they are loaded again after it is set.
    ASSERT_TRUE(platform::Settings::Load().ok());
    Outcome outcome;
    ServerHelper::GetHighscore(MakeRequest(outcome), 1);
    // At once, in the call that made the connection.
    EXPECT_EQ(outcome.calls, (Calls{"fail", "abort"}));
    EXPECT_EQ(display->calls, (Calls{"close", "error:Internet Connection Error"}));
    EXPECT_EQ(web->OpenConnections(), 0u);
}

TEST_F(OnlineServerTest, QuitAbortsOnlyOpenConnections) {
    Outcome done;
    // With false this request leaves no "close" on the display, which the check for an empty list
    // further down depends on.
    ServerHelper::GetHighscore(MakeRequest(done, false), 1);
    ASSERT_TRUE(RunUntil([&] { return done.Ended(); }));
    ASSERT_EQ(done.calls, Calls{"complete"});

    SilentServer silent;
    UseAddress(silent.Address());
    Outcome open;
    ServerHelper::GetHighscore(MakeRequest(open), 1);
    // The condition never holds, so this simply runs the loop for 0.2 seconds and lets the request
    // reach the silent server. The result is ignored because it is bound to be false.
    RunUntil([] { return false; }, 0.2);
    ASSERT_FALSE(open.Ended());
    ASSERT_TRUE(AppServices::abortWebConnections);
    AppServices::abortWebConnections();
    EXPECT_EQ(open.calls, (Calls{"fail", "abort"}));
    EXPECT_EQ(done.calls, Calls{"complete"}); // the finished request is not reached
    EXPECT_EQ(display->calls, Calls{});       // a cancelation leaves the display to its owner
    EXPECT_EQ(web->OpenConnections(), 0u);
    // Gives a late callback the chance to arrive: the aborted request must not report its end a
    // second time.
    RunUntil([] { return false; }, 0.1);
    EXPECT_EQ(open.calls.size(), 2u);

    // The hook must go with the component, or a later quit would call into a destroyed object. The
    // loop runs before the check so that the destruction is carried out.
    platform::Object::Destroy(&web->gameObject());
    RunUntil([] { return false; }, 0.1);
    EXPECT_FALSE(AppServices::abortWebConnections);
}

TEST_F(OnlineServerTest, TheApplicationSignsTheSavedAccountInAtStartAndAbortsAtQuit) {
    const int id = SignUp("p@example.com", "Speedy", "secret");
    MantoAccount::SignIn("p@example.com", "Speedy", "secret", LocalAccount{id});
    // Clears the signed-in state but not the saved entry, as if the game had just been started
    // again.
    MantoAccount::Reset();
    MantoAccount::InstallServices();
    // Makes the next scene count as the first one, the condition under which the scene below
    // creates the AppController.
    Scene::Reset();
    platform::SceneManager::RegisterScene(0, "Menu", [](platform::Scene&) {
        if (Scene::IsFirstScene()) platform::Instantiate(AppController::Template());
    });
    // Loading a scene destroys the objects of the one before, and both of these are still needed
    // afterwards.
    platform::Object::DontDestroyOnLoad(web->gameObject());
    platform::Object::DontDestroyOnLoad(display->gameObject());
    ASSERT_TRUE(platform::SceneManager::LoadScene(0).ok());
    // The test never calls signInSavedAccount itself, so the sign-in has to come from the
    // application started by the scene.
    ASSERT_TRUE(RunUntil([] { return MantoAccount::isSignedIn; }));
    EXPECT_EQ(MantoAccount::local.id, id);

    SilentServer silent;
    UseAddress(silent.Address());
    Outcome open;
    ServerHelper::GetHighscore(MakeRequest(open), 1);
    platform::MainLoop::RunFrame();
    ASSERT_FALSE(open.Ended());
    // Only asks for the quit; the frame that follows carries it out and aborts the open request.
    platform::MainLoop::RequestQuit();
    platform::MainLoop::RunFrame();
    EXPECT_EQ(open.calls, (Calls{"fail", "abort"}));
    // The hook and the scene state are static and would otherwise leak into the tests that run
    // after this one.
    AppServices::signInSavedAccount = nullptr;
    Scene::Reset();
}

namespace onlinetest {
namespace {

// Adds a clean list of pending scores around each test. The list is static, so it is reset before
// and after, inside the set-up and tear-down of the base.
class PendingScoresTest : public OnlineServerTest {
protected:
    void SetUp() override {
        OnlineServerTest::SetUp();
        PendingScores::Reset();
    }
    void TearDown() override {
        // The hook is static too: left in place, a sign-in in a later test would send pending
        // scores there.
        MantoAccount::onSignIn = nullptr;
        PendingScores::Reset();
        OnlineServerTest::TearDown();
    }
    // Fetches a table as the server has it now. The result has ten rows even for an empty reply,
    // so the callers may read row 0 directly.
    std::vector<ScoreTableRow> Table(int mapId) {
        Outcome outcome;
        ServerHelper::GetHighscore(MakeRequest(outcome, false), mapId);
        EXPECT_TRUE(RunUntil([&] { return outcome.Ended(); }));
        return ScoreTable::Read(Common::Server::Web::Response(outcome.text));
    }
};

TEST_F(PendingScoresTest, RecordsMadeSignedOutOrWhileTheServiceFailsGoOutOnceAtTheNextSignIn) {
    const int id = SignUp("p@example.com", "Speedy", "pw");
    const int a = 1, b = 8 * 2 + 4 + 3 + 1;
    // Signed out: kept, the best per section only.
    PendingScores::Submit(a, 61000);
    PendingScores::Submit(a, 60000);
    PendingScores::Submit(a, 65000);
    EXPECT_EQ(PendingScores::Load(), (PendingScores::Table{{a, 60000}}));

    // Signed in while the service cannot be reached: still kept.
    const std::string address = platform::Settings::GetString("webBaseAddress");
    UseAddress("http://127.0.0.1:9"); // nothing listens on the discard port
    MantoAccount::SignIn("p@example.com", "Speedy", "pw", LocalAccount{id});
    PendingScores::Submit(b, 90000);
    // A score leaves the in-flight set when its request ends, also when it fails; only the pending
    // list tells whether it was delivered.
    ASSERT_TRUE(RunUntil([] { return PendingScores::InFlight().empty(); }));
    EXPECT_EQ(PendingScores::Load(), (PendingScores::Table{{a, 60000}, {b, 90000}})) << "nothing lost";

    // The service is back: the next sign-in sends both, once, and the profile lets them go.
    UseAddress(address);
    MantoAccount::LogOut();
    // Installed before the sign-in below, because that sign-in is what triggers the sending.
    PendingScores::InstallServices();
    MantoAccount::SignIn("p@example.com", "Speedy", "pw", LocalAccount{id});
    EXPECT_EQ(PendingScores::InFlight().size(), 2u);
    PendingScores::Flush(); // a second trigger while they are on their way sends nothing more
    EXPECT_EQ(PendingScores::InFlight().size(), 2u);
    ASSERT_TRUE(RunUntil([] { return PendingScores::InFlight().empty(); }));
    EXPECT_TRUE(PendingScores::Load().empty());
    EXPECT_EQ(Table(a)[0], (ScoreTableRow{"1", 60000, "Speedy"}));
    EXPECT_EQ(Table(b)[0], (ScoreTableRow{"1", 90000, "Speedy"}));
}

TEST_F(PendingScoresTest, AMalformedListKeepsItsGoodEntries) {
    // Of these entries "x:1" has no numeric section, "80:5" names a section that is not accepted,
    // "5:-2" has a negative time and "7" has no colon. Section 3 appears twice, and the better
    // 3500 wins over 4000.
    Storage::Set(StringCell::PendingScores, "3:4000;x:1;80:5;5:-2;3:3500;7");
    EXPECT_EQ(PendingScores::Load(), (PendingScores::Table{{3, 3500}}));
}

} // namespace
} // namespace onlinetest
