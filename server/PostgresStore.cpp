// PostgresStore: the store in a PostgreSQL database (libpq), shared by any number of service processes
// on any number of machines. Each operation is one statement (or one transaction), so that processes
// racing on the same rows keep the database's own guarantees: one best score per player and section,
// one use of a reset link.
#include "server/ServerStore.h"

#include <condition_variable>
#include <ctime>
#include <libpq-fe.h>
#include <mutex>
#include <vector>

namespace server {
namespace {

// Keeps a fixed pool of database connections and runs prepared statements on them. Opening the
// store fills the pool; the first connection also creates the tables, and each one prepares the
// whole statement table. A store operation turns its arguments into text and hands them to Run,
// which borrows a connection, executes the named statement, lets the operation's callback read the
// result and returns the connection. Threads share only the list of idle connections, and wait
// when it is empty. A broken connection is replaced when it is next borrowed.
constexpr int connections = 8;

// The same tables as the SQLite store's. Several processes may start at once: an advisory lock lets one
// of them create what is missing while the others wait.
constexpr const char* schema = R"sql(
SELECT pg_advisory_lock(7349141);
CREATE TABLE IF NOT EXISTS accounts (
  id SERIAL PRIMARY KEY,
  email TEXT NOT NULL,
  nick TEXT NOT NULL,
  passwd TEXT NOT NULL,
  birth_date TEXT NOT NULL,
  created BIGINT NOT NULL,
  last_login BIGINT,
  nick_key TEXT UNIQUE
);
CREATE UNIQUE INDEX IF NOT EXISTS accounts_email ON accounts (lower(email));
CREATE UNIQUE INDEX IF NOT EXISTS accounts_nick ON accounts (lower(nick));
CREATE TABLE IF NOT EXISTS scores (
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  map_id INTEGER NOT NULL CHECK (map_id BETWEEN 1 AND 72),
  value INTEGER NOT NULL CHECK (value > 0),
  posted BIGINT NOT NULL,
  PRIMARY KEY (user_id, map_id)
);
CREATE INDEX IF NOT EXISTS scores_by_map ON scores (map_id, value, posted);
CREATE TABLE IF NOT EXISTS sign_ins (
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  address TEXT NOT NULL,
  expires BIGINT NOT NULL,
  PRIMARY KEY (user_id, address)
);
CREATE TABLE IF NOT EXISTS resets (
  token_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  passwd TEXT NOT NULL,
  expires BIGINT NOT NULL
);
SELECT pg_advisory_unlock(7349141);
)sql";

// `name` is what Run and Command are called with, and the values they pass must follow the order
// of $1, $2 and so on in `sql`.
struct Statement {
    const char* name;
    const char* sql;
};

// In upsert_score the lower value wins: with 900 stored, posting 950 or 900 changes nothing, while
// 850 replaces both value and time. The parts of one WITH statement see the same snapshot and must
// not change the same row twice. That is why record_sign_in spares the current address when it
// deletes expired rows, leaving that row to the upsert, and why apply_reset excludes its own token
// from the second DELETE.
const Statement statements[] = {
    // A taken e-mail or nick inserts nothing, so it takes no id (as in SQLite, ids have no gaps unless
    // two processes race for the same e-mail or nick, which the unique indexes then settle).
    {"insert_account", "INSERT INTO accounts (email, nick, nick_key, passwd, birth_date, created) "
                       "SELECT $1, $2, $3, $4, $5, $6 WHERE NOT EXISTS (SELECT 1 FROM accounts WHERE "
                       "lower(email) = lower($1) OR lower(nick) = lower($2) OR nick_key = $3) RETURNING id"},
    {"which_taken", "SELECT bool_or(lower(email) = lower($1)) FROM accounts WHERE "
                    "lower(email) = lower($1) OR lower(nick) = lower($2) OR nick_key = $3"},
    {"select_by_email",
     "SELECT id, email, nick, nick_key, passwd, birth_date FROM accounts WHERE lower(email) = lower($1)"},
    {"record_sign_in", "WITH login AS (UPDATE accounts SET last_login = $3 WHERE id = $1), "
                       "old AS (DELETE FROM sign_ins WHERE user_id = $1 AND address <> $2 AND expires <= $3) "
                       "INSERT INTO sign_ins (user_id, address, expires) VALUES ($1, $2, $4) "
                       "ON CONFLICT (user_id, address) DO UPDATE SET expires = excluded.expires"},
    {"select_sign_in", "SELECT 1 FROM sign_ins WHERE user_id = $1 AND address = $2 AND expires > $3"},
    {"insert_reset", "INSERT INTO resets (token_digest, user_id, passwd, expires) VALUES ($1, $2, $3, $4)"},
    {"select_reset", "SELECT user_id, passwd FROM resets WHERE token_digest = $1 AND expires > $2"},
    // Taking the reset row and setting the password are one statement: of two confirmations racing,
    // one finds the row.
    {"apply_reset",
     "WITH taken AS (DELETE FROM resets WHERE token_digest = $1 AND expires > $2 RETURNING user_id, passwd), "
     "changed AS (UPDATE accounts a SET passwd = t.passwd FROM taken t WHERE a.id = t.user_id RETURNING "
     "a.id), "
     "signed_out AS (DELETE FROM sign_ins WHERE user_id IN (SELECT id FROM changed)), "
     "others AS (DELETE FROM resets WHERE (user_id IN (SELECT user_id FROM taken) OR expires <= $2) "
     "AND token_digest <> $1) "
     "SELECT id FROM changed"},
    {"upsert_score",
     "INSERT INTO scores (user_id, map_id, value, posted) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (user_id, map_id) DO UPDATE SET value = excluded.value, posted = excluded.posted "
     "WHERE excluded.value < scores.value"},
    {"select_table", "SELECT s.value, a.nick FROM scores s JOIN accounts a ON a.id = s.user_id "
                     "WHERE s.map_id = $1 ORDER BY s.value, s.posted, s.user_id LIMIT $2"},
};

// Frees the result at the end of the scope. Text from PQgetvalue points into the result, so
// callbacks copy what they keep. A copy of this struct would free the same result twice.
struct ResultScope {
    PGresult* result;
    ~ResultScope() { PQclear(result); }
};

std::string Message(PGconn* connection) {
    // Copied out of the connection, so the text is still usable after PQfinish. libpq ends its
    // messages with a newline, which is trimmed for use inside a longer message.
    std::string text = PQerrorMessage(connection);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

class PostgresStore final : public ServerStore {
public:
    explicit PostgresStore(std::string address) : address(std::move(address)) {}
    ~PostgresStore() override {
        // Closes only the connections that are in the pool, so every operation must have returned
        // before the store is destroyed.
        for (PGconn* c : idle)
            PQfinish(c);
    }

    platform::Status Open() {
        for (int i = 0; i < connections; ++i) {
            // Only the first connection runs the schema script; the later ones find the tables
            // there when they prepare their statements. `idle` is filled without the lock because
            // no other thread has the store yet.
            auto made = Connect(i == 0);
            if (!made) return platform::Error{made.error()};
            idle.push_back(*made);
        }
        return {};
    }

    platform::Result<Creation> CreateAccount(const Account& account, int& id) override {
        // `id` stays 0 unless a row was inserted.
        id = 0;
        const std::string created = std::to_string(std::time(nullptr));
        std::vector<std::string> values{account.email,        account.nick,      account.nickKey,
                                        account.passwordHash, account.birthDate, created};
        auto inserted = Run("insert_account", values, [&](PGresult* r) -> platform::Result<Creation> {
            if (PQresultStatus(r) == PGRES_TUPLES_OK) {
                // EmailTaken is only a placeholder here: no row came back because the e-mail, the
                // nick or the nick key exists, and the second query finds out which.
                if (PQntuples(r) == 0) return Creation::EmailTaken; // which one is asked next
                id = std::atoi(PQgetvalue(r, 0, 0));
                return Creation::Created;
            }
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const char* constraint = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME);
            // 23505 is PostgreSQL's unique violation, raised when another process inserts the same
            // e-mail or nick after the NOT EXISTS test. The indexes on nick and nick_key both have
            // "nick" in their names; the one on the e-mail does not.
            if (state && std::string(state) == "23505")
                return constraint && std::string(constraint).find("nick") != std::string::npos
                           ? Creation::NickTaken
                           : Creation::EmailTaken;
            return platform::Error{std::string("cannot store the account: ") + PQresultErrorMessage(r)};
        });
        // Either kind of "taken" goes on to the second query, whose answer replaces the first. The
        // first Run has returned its connection by now, so one call never holds two.
        if (!inserted || *inserted == Creation::Created) return inserted;
        // The e-mail wins when both are taken, as the SQLite store's first unique column does.
        return Run("which_taken", {account.email, account.nick, account.nickKey},
                   [&](PGresult* r) -> platform::Result<Creation> {
                       // bool_or gives one row even when no account matches, and its value is then
                       // NULL. That happens when the account in the way was gone before this query
                       // ran.
                       if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) == 0 || PQgetisnull(r, 0, 0))
                           return platform::Error{"cannot store the account: it was taken and freed at once"};
                       // PostgreSQL writes true as "t". If one account has the e-mail and another
                       // the nick, bool_or is still true and the e-mail is reported.
                       return std::string(PQgetvalue(r, 0, 0)) == "t" ? Creation::EmailTaken
                                                                      : Creation::NickTaken;
                   });
    }

    platform::Result<std::optional<Account>> FindByEmail(const std::string& email) override {
        return Run("select_by_email", {email}, [&](PGresult* r) -> platform::Result<std::optional<Account>> {
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                return platform::Error{std::string("cannot read the account: ") + PQresultErrorMessage(r)};
            // An unknown e-mail is a success with an empty optional, and an error means the query
            // failed. The unique index on lower(email) allows at most one row.
            if (PQntuples(r) == 0) return std::optional<Account>();
            Account a;
            a.id = std::atoi(PQgetvalue(r, 0, 0));
            a.email = PQgetvalue(r, 0, 1);
            a.nick = PQgetvalue(r, 0, 2);
            a.nickKey = PQgetvalue(r, 0, 3);
            a.passwordHash = PQgetvalue(r, 0, 4);
            a.birthDate = PQgetvalue(r, 0, 5);
            return std::optional<Account>(std::move(a));
        });
    }

    platform::Status RecordSignIn(int id, const std::string& from, std::int64_t now,
                                  std::int64_t expires) override {
        // Signing in again from the same address extends the existing row, as the key is account
        // and address together. The same statement sets last_login to `now`.
        return Command("record_sign_in",
                       {std::to_string(id), from, std::to_string(now), std::to_string(expires)},
                       "store the sign-in");
    }

    platform::Result<bool> SignedIn(int id, const std::string& from, std::int64_t now) override {
        return Run("select_sign_in", {std::to_string(id), from, std::to_string(now)},
                   [&](PGresult* r) -> platform::Result<bool> {
                       if (PQresultStatus(r) != PGRES_TUPLES_OK)
                           return platform::Error{std::string("cannot read the sign-in: ") +
                                                  PQresultErrorMessage(r)};
                       // The row must match both account and address and expire strictly later
                       // than `now`: one with expires 1000 counts at 999 but not at 1000.
                       return PQntuples(r) > 0;
                   });
    }

    platform::Status AddReset(const std::string& tokenDigest, const PendingReset& reset,
                              std::int64_t expires) override {
        // The new password hash waits in the resets row, and the account keeps its old one until
        // ApplyReset. A digest that is already stored breaks the primary key and comes back as an
        // error.
        return Command(
            "insert_reset",
            {tokenDigest, std::to_string(reset.accountId), reset.passwordHash, std::to_string(expires)},
            "store the password reset");
    }

    platform::Result<std::optional<PendingReset>> FindReset(const std::string& tokenDigest,
                                                            std::int64_t now) override {
        // Only reads: the row stays, so a link can be looked up several times before ApplyReset
        // uses it up.
        return Run("select_reset", {tokenDigest, std::to_string(now)},
                   [&](PGresult* r) -> platform::Result<std::optional<PendingReset>> {
                       if (PQresultStatus(r) != PGRES_TUPLES_OK)
                           return platform::Error{std::string("cannot read the password reset: ") +
                                                  PQresultErrorMessage(r)};
                       if (PQntuples(r) == 0) return std::optional<PendingReset>();
                       return std::optional<PendingReset>(
                           PendingReset{std::atoi(PQgetvalue(r, 0, 0)), PQgetvalue(r, 0, 1)});
                   });
    }

    platform::Result<bool> ApplyReset(const std::string& tokenDigest, std::int64_t now) override {
        return Run("apply_reset", {tokenDigest, std::to_string(now)},
                   [&](PGresult* r) -> platform::Result<bool> {
                       if (PQresultStatus(r) != PGRES_TUPLES_OK)
                           return platform::Error{std::string("cannot store the password: ") +
                                                  PQresultErrorMessage(r)};
                       // A row comes back only if the account's password was changed. An unknown,
                       // expired or already used token gives false, not an error. A change also
                       // ends the account's sign-ins and removes its other pending resets.
                       return PQntuples(r) > 0;
                   });
    }

    platform::Status KeepBest(int userId, int mapId, int value) override {
        // A value that does not beat the stored one is still a success: the statement completes
        // without touching the row.
        return Command("upsert_score",
                       {std::to_string(userId), std::to_string(mapId), std::to_string(value),
                        std::to_string(PostTime())},
                       "store the score");
    }

    platform::Result<std::vector<ScoreRow>> Table(int mapId, int limit) override {
        return Run("select_table", {std::to_string(mapId), std::to_string(limit)},
                   [&](PGresult* r) -> platform::Result<std::vector<ScoreRow>> {
                       if (PQresultStatus(r) != PGRES_TUPLES_OK)
                           return platform::Error{std::string("cannot read the scores: ") +
                                                  PQresultErrorMessage(r)};
                       std::vector<ScoreRow> rows;
                       for (int i = 0; i < PQntuples(r); ++i) {
                           ScoreRow row;
                           row.value = std::atoi(PQgetvalue(r, i, 0));
                           row.nick = PQgetvalue(r, i, 1);
                           // Equal values share a place and the next different value skips ahead:
                           // 500, 500, 620 get places 1, 1, 3. This relies on the query's ordering
                           // by value, which puts equal values next to each other.
                           row.place = !rows.empty() && rows.back().value == row.value
                                           ? rows.back().place
                                           : static_cast<int>(rows.size()) + 1;
                           rows.push_back(std::move(row));
                       }
                       return rows;
                   });
    }

private:
    // The caller owns the returned connection. PQconnectdb normally hands back an object even when
    // connecting fails, so each error path here must call PQfinish, after copying the message out.
    platform::Result<PGconn*> Connect(bool setUp) {
        PGconn* c = PQconnectdb(address.c_str());
        if (PQstatus(c) != CONNECTION_OK) {
            std::string why = "cannot reach the PostgreSQL database: " + Message(c);
            PQfinish(c);
            return platform::Error{why};
        }
        if (setUp) {
            // PQexec runs the whole script, stops at the first statement that fails and returns
            // the last result, so one status check covers it. On success that is the row of the
            // closing SELECT. On failure, closing the connection also releases the advisory lock.
            ResultScope created{PQexec(c, schema)};
            if (PQresultStatus(created.result) != PGRES_TUPLES_OK &&
                PQresultStatus(created.result) != PGRES_COMMAND_OK) {
                std::string why = "cannot set up the PostgreSQL database: " + Message(c);
                PQfinish(c);
                return platform::Error{why};
            }
        }
        // Prepared statements belong to one database session, so a replacement connection has to
        // prepare them again. This comes after the setup because preparing needs the tables to
        // exist. With no parameter types given, the server infers them from the SQL.
        for (const Statement& s : statements) {
            ResultScope prepared{PQprepare(c, s.name, s.sql, 0, nullptr)};
            if (PQresultStatus(prepared.result) != PGRES_COMMAND_OK) {
                std::string why = std::string("cannot prepare a statement: ") + Message(c);
                PQfinish(c);
                return platform::Error{why};
            }
        }
        return c;
    }

    // Takes an idle connection (waiting for one when all are busy); a broken one is made again.
    platform::Result<PGconn*> Take() {
        PGconn* c = nullptr;
        {
            std::unique_lock lock(mutex);
            free.wait(lock, [&] { return !idle.empty(); });
            c = idle.back();
            idle.pop_back();
        }
        // PQstatus sends nothing to the server; it tells what libpq last knew. A connection that
        // dropped while idle is noticed when a statement on it fails, and the next Take that draws
        // it replaces it.
        if (PQstatus(c) == CONNECTION_OK) return c;
        PQfinish(c);
        // Reconnecting happens outside the lock, so other threads can go on taking and returning
        // connections meanwhile.
        auto made = Connect(false);
        // The slot goes back even though connecting failed. Otherwise each failure would shrink
        // the pool, and once it was empty callers would wait forever.
        if (!made) Give(nullptr);
        return made;
    }
    // Puts a connection back; nullptr stands for one that could not be made again (retried next time).
    void Give(PGconn* c) {
        {
            std::lock_guard lock(mutex);
            // The attempt started here is never polled to completion, so its status is not
            // CONNECTION_OK. The next Take that draws it closes it and connects afresh.
            idle.push_back(c ? c : PQconnectStart(address.c_str()));
        }
        free.notify_one();
    }

    // The result type is whatever `read` returns, and it must be constructible from
    // platform::Error for the case where no connection can be had. `read` runs while the
    // connection is still borrowed, so it must not start another Run: with every connection held
    // that way, all would wait for each other.
    template <class Read>
    auto Run(const char* name, const std::vector<std::string>& values, Read read) -> decltype(read(nullptr)) {
        auto c = Take();
        if (!c) return platform::Error{c.error()};
        std::vector<const char*> params;
        for (const auto& v : values)
            params.push_back(v.c_str());
        // The parameters are pointers into `values`, which must stay unchanged during the call.
        // They go as text ending at the first zero byte, and none is ever NULL.
        ResultScope result{
            PQexecPrepared(*c, name, static_cast<int>(params.size()), params.data(), nullptr, nullptr, 0)};
        auto outcome = read(result.result);
        Give(*c);
        return outcome;
    }

    platform::Status Command(const char* name, const std::vector<std::string>& values, const char* what) {
        return Run(name, values, [&](PGresult* r) -> platform::Status {
            // A plain INSERT ends with COMMAND_OK, while a statement that returns rows ends with
            // TUPLES_OK; both are success here. `what` completes the sentence "cannot ...".
            if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
                return platform::Error{std::string("cannot ") + what + ": " + PQresultErrorMessage(r)};
            return {};
        });
    }

    // Kept for as long as the store lives, because replacement connections are made from it.
    std::string address;
    std::mutex mutex;
    std::condition_variable free;
    // Guarded by `mutex`. A connection is either in this list or held by one running operation,
    // which matters because libpq does not allow two threads to use one connection at once.
    std::vector<PGconn*> idle;
};

} // namespace

platform::Result<std::unique_ptr<ServerStore>> OpenPostgresStore(const std::string& address) {
    auto store = std::make_unique<PostgresStore>(address);
    // If opening fails partway, the store is destroyed on return and its destructor closes the
    // connections already made.
    if (auto opened = store->Open(); !opened) return platform::Error{opened.error()};
    return std::unique_ptr<ServerStore>(std::move(store));
}

} // namespace server
