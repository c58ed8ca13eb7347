// ServerStore: the service's accounts and best scores in one SQLite file (WAL, synchronous=FULL).
#include "server/ServerStore.h"

#include <cassert>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace server {
namespace {

constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  nick TEXT NOT NULL UNIQUE COLLATE NOCASE,
  passwd TEXT NOT NULL,
  birth_date TEXT NOT NULL,
  created INTEGER NOT NULL,
  last_login INTEGER
);
CREATE TABLE IF NOT EXISTS scores (
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  map_id INTEGER NOT NULL CHECK (map_id BETWEEN 1 AND 72),
  value INTEGER NOT NULL CHECK (value > 0),
  posted INTEGER NOT NULL,
  PRIMARY KEY (user_id, map_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_map ON scores (map_id, value, posted);
)sql";

// Resets a statement and clears its bindings when the scope ends, whatever path it takes.
struct StatementScope {
    sqlite3_stmt* statement;
    ~StatementScope() {
        // The reset only repeats the error of the last step, which the caller has already looked
        // at. It also matters for selects stopped at their first row: left alone, they would keep
        // their read transaction open and refuse the next bind.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call. An
    // empty string is bound as empty text rather than NULL, which the NOT NULL columns accept.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    // NULL comes back as an empty string. The byte count is asked for after the text, so it counts
    // the UTF-8 form, and the bytes are copied because the pointer dies with the next step or
    // reset.
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column))
                : std::string();
}

sqlite3_int64 Now() {
    return static_cast<sqlite3_int64>(std::time(nullptr));
}

} // namespace

platform::Result<std::unique_ptr<ServerStore>> ServerStore::Open(const std::string& path) {
    // The file holds e-mails and password hashes: made readable by the service's user only (SQLite's
    // journal files take the same permissions).
    if (int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still hands back a handle, which carries the message and has to be
        // closed; null means there was no memory for one.
        std::string message =
            "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return platform::Error{message};
    }
    // The store owns the connection from here on, so the early returns below close it through the
    // destructor, after their error text has been built.
    std::unique_ptr<ServerStore> store(new ServerStore(db));
    // A lock held by another connection is waited for up to 5000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    // synchronous=FULL: a reply is sent only after its commit reached the disk.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return platform::Error{"cannot set up the database " + path + ": " + store->LastError()};
    if (auto prepared = store->Prepare(); !prepared) return platform::Error{prepared.error()};
    return store;
}

ServerStore::ServerStore(sqlite3* db) : db(db) {}

ServerStore::~ServerStore() {
    // Statements go before the connection, because sqlite3_close refuses to close while one is
    // left. A statement added to Prepare has to be added to this list too.
    for (sqlite3_stmt* s :
         {insertAccount, selectByEmail, selectExists, updatePassword, updateLogin, upsertScore, selectTable})
        sqlite3_finalize(s);
    sqlite3_close(db);
}

std::string ServerStore::LastError() const {
    return sqlite3_errmsg(db);
}

platform::Status ServerStore::Prepare() {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    // The upsert changes a row only for a lower value: with 5000 stored, a post of 4800 replaces
    // value and time, while 5000 or 5200 leaves both as they were and still ends in SQLITE_DONE.
    const Entry entries[] = {
        {&insertAccount,
         "INSERT INTO accounts (email, nick, passwd, birth_date, created) VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&selectByEmail, "SELECT id, email, nick, passwd, birth_date FROM accounts WHERE email = ?1"},
        {&selectExists, "SELECT 1 FROM accounts WHERE id = ?1"},
        {&updatePassword, "UPDATE accounts SET passwd = ?2 WHERE id = ?1"},
        {&updateLogin, "UPDATE accounts SET last_login = ?2 WHERE id = ?1"},
        {&upsertScore,
         "INSERT INTO scores (user_id, map_id, value, posted) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (user_id, map_id) DO UPDATE SET value = excluded.value, posted = excluded.posted "
         "WHERE excluded.value < scores.value"},
        {&selectTable, "SELECT s.value, a.nick FROM scores s JOIN accounts a ON a.id = s.user_id "
                       "WHERE s.map_id = ?1 ORDER BY s.value, s.posted, s.user_id LIMIT ?2"},
    };
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr) != SQLITE_OK)
            return platform::Error{"cannot prepare a statement: " + LastError()};
    }
    return {};
}

// Relies on the unique columns instead of a lookup beforehand, so two sign-ups racing for one nick
// cannot both succeed. NOCASE makes "Ann" and "ANN" clash.
platform::Result<int> ServerStore::CreateAccount(const Account& account) {
    std::lock_guard lock(mutex);
    StatementScope scope{insertAccount};
    BindText(insertAccount, 1, account.email);
    BindText(insertAccount, 2, account.nick);
    BindText(insertAccount, 3, account.passwordHash);
    BindText(insertAccount, 4, account.birthDate);
    sqlite3_bind_int64(insertAccount, 5, Now());
    int rc = sqlite3_step(insertAccount);
    if (rc == SQLITE_CONSTRAINT) {
        // Which unique column clashed: the message names it ("accounts.email" or "accounts.nick").
        std::string message = LastError();
        if (message.find("accounts.nick") != std::string::npos)
            return platform::Error{"This nick is already taken"};
        return platform::Error{"An account with this email already exists"};
    }
    if (rc != SQLITE_DONE) return platform::Error{"cannot store the account: " + LastError()};
    // The last rowid belongs to the connection, so it is read while the mutex still keeps other
    // inserts out.
    return static_cast<int>(sqlite3_last_insert_rowid(db));
}

platform::Result<std::optional<Account>> ServerStore::FindByEmail(const std::string& email) {
    std::lock_guard lock(mutex);
    StatementScope scope{selectByEmail};
    BindText(selectByEmail, 1, email);
    // The e-mail is unique, so a single step tells everything: a row is the account, SQLITE_DONE
    // means there is none, and other codes are failures.
    int rc = sqlite3_step(selectByEmail);
    if (rc == SQLITE_DONE) return std::optional<Account>();
    if (rc != SQLITE_ROW) return platform::Error{"cannot read the account: " + LastError()};
    Account a;
    a.id = sqlite3_column_int(selectByEmail, 0);
    a.email = ColumnText(selectByEmail, 1);
    a.nick = ColumnText(selectByEmail, 2);
    a.passwordHash = ColumnText(selectByEmail, 3);
    a.birthDate = ColumnText(selectByEmail, 4);
    return std::optional<Account>(std::move(a));
}

platform::Result<bool> ServerStore::AccountExists(int id) {
    std::lock_guard lock(mutex);
    StatementScope scope{selectExists};
    sqlite3_bind_int(selectExists, 1, id);
    int rc = sqlite3_step(selectExists);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return platform::Error{"cannot read the account: " + LastError()};
}

// An id without an account updates no row and still returns success; only a statement that fails
// gives an error.
platform::Status ServerStore::SetPasswordHash(int id, const std::string& passwordHash) {
    std::lock_guard lock(mutex);
    StatementScope scope{updatePassword};
    sqlite3_bind_int(updatePassword, 1, id);
    BindText(updatePassword, 2, passwordHash);
    if (sqlite3_step(updatePassword) != SQLITE_DONE)
        return platform::Error{"cannot store the password: " + LastError()};
    return {};
}

platform::Status ServerStore::TouchLogin(int id) {
    std::lock_guard lock(mutex);
    StatementScope scope{updateLogin};
    sqlite3_bind_int(updateLogin, 1, id);
    sqlite3_bind_int64(updateLogin, 2, Now());
    if (sqlite3_step(updateLogin) != SQLITE_DONE)
        return platform::Error{"cannot store the login: " + LastError()};
    return {};
}

platform::Status ServerStore::KeepBest(int userId, int mapId, int value) {
    std::lock_guard lock(mutex);
    StatementScope scope{upsertScore};
    sqlite3_bind_int(upsertScore, 1, userId);
    sqlite3_bind_int(upsertScore, 2, mapId);
    sqlite3_bind_int(upsertScore, 3, value);
    // Sub-second order among equal scores: the earlier post ranks first.
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The cast comes before the multiplication so that it is done in 64 bits; 2 s and 5 ns give
    // 2000000005.
    sqlite3_bind_int64(upsertScore, 4, static_cast<sqlite3_int64>(ts.tv_sec) * 1000000000 + ts.tv_nsec);
    if (sqlite3_step(upsertScore) != SQLITE_DONE)
        return platform::Error{"cannot store the score: " + LastError()};
    return {};
}

platform::Result<std::vector<ScoreRow>> ServerStore::Table(int mapId, int limit) {
    std::lock_guard lock(mutex);
    StatementScope scope{selectTable};
    sqlite3_bind_int(selectTable, 1, mapId);
    sqlite3_bind_int(selectTable, 2, limit);
    std::vector<ScoreRow> rows;
    int rc;
    // Values 900, 900, 950 get the places 1, 1, 3: a new value takes the count of rows so far plus
    // one. The loop also ends on an error, so the code after it must be SQLITE_DONE, or a table
    // cut short would pass for a complete one.
    while ((rc = sqlite3_step(selectTable)) == SQLITE_ROW) {
        ScoreRow row;
        row.value = sqlite3_column_int(selectTable, 0);
        row.nick = ColumnText(selectTable, 1);
        // Equal scores share the place of the first of them.
        row.place = !rows.empty() && rows.back().value == row.value ? rows.back().place
                                                                    : static_cast<int>(rows.size()) + 1;
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return platform::Error{"cannot read the scores: " + LastError()};
    return rows;
}

} // namespace server
