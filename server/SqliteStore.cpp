// SqliteStore: the store in one SQLite file (WAL, synchronous=FULL), for a service on one machine.
#include "server/ServerStore.h"

#include <condition_variable>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

namespace server {
namespace {

// Keeps accounts, sign-ins, password resets and scores in one SQLite file, with a main connection
// for writes and account lookups and four readers for SignedIn and Table. OpenSqliteStore creates
// or migrates the tables before it prepares statements and opens the readers. A mutex guards the
// main connection, while ReaderLease lends each reader to one thread at a time. Score posts are
// queued by KeepBest, and one of the waiting threads writes the whole queue through WriteScores in
// one transaction. RecordSignIn and ApplyReset also group their changes between begin and commit,
// so a failing change undoes the earlier ones.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  nick TEXT NOT NULL UNIQUE COLLATE NOCASE,
  passwd TEXT NOT NULL,
  birth_date TEXT NOT NULL,
  created INTEGER NOT NULL,
  last_login INTEGER,
  nick_key TEXT UNIQUE
);
CREATE TABLE IF NOT EXISTS scores (
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  map_id INTEGER NOT NULL CHECK (map_id BETWEEN 1 AND 72),
  value INTEGER NOT NULL CHECK (value > 0),
  posted INTEGER NOT NULL,
  PRIMARY KEY (user_id, map_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_map ON scores (map_id, value, posted);
CREATE TABLE IF NOT EXISTS sign_ins (
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  address TEXT NOT NULL,
  expires INTEGER NOT NULL,
  PRIMARY KEY (user_id, address)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS resets (
  token_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES accounts(id),
  passwd TEXT NOT NULL,
  expires INTEGER NOT NULL
);
)sql";

// Resets a statement and clears its bindings when the scope ends, whatever path it takes.
struct StatementScope {
    sqlite3_stmt* statement;
    ~StatementScope() {
        // Resetting ends the statement's read transaction if a select stopped at its first row,
        // and allows new values to be bound. Its return value only repeats the last step's error.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLite takes its own copy of the bytes, so temporaries may be passed. The size is given
    // explicitly, and empty strings are stored as empty text, not as NULL.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    // A NULL column, such as a nick_key never filled in, reads as an empty string. The copy is
    // needed because SQLite's pointer is only good until the next step or reset.
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column))
                : std::string();
}

sqlite3_int64 Now() {
    return static_cast<sqlite3_int64>(std::time(nullptr));
}

class SqliteStore final : public ServerStore {
public:
    explicit SqliteStore(sqlite3* db) : db(db) {}
    ~SqliteStore() override {
        // Each connection closes only once its statements are finalized. This also runs after a
        // setup that failed halfway: whatever was not opened or prepared is still null, which both
        // finalize and close ignore.
        for (sqlite3_stmt* s : statements())
            sqlite3_finalize(s);
        sqlite3_close(db);
        for (Reader& r : readers) {
            sqlite3_finalize(r.signedIn);
            sqlite3_finalize(r.table);
            sqlite3_close(r.db);
        }
    }

    /// Connections of their own for the reads every score request makes (WAL lets them read while a
    /// commit waits for the disk).
    platform::Status OpenReaders(const std::string& path, int count);

    platform::Status Prepare();
    std::string LastError() const { return sqlite3_errmsg(db); }

    platform::Result<Creation> CreateAccount(const Account& account, int& id) override;
    platform::Result<std::optional<Account>> FindByEmail(const std::string& email) override;
    platform::Status RecordSignIn(int id, const std::string& address, std::int64_t now,
                                  std::int64_t expires) override;
    platform::Result<bool> SignedIn(int id, const std::string& address, std::int64_t now) override;
    platform::Status AddReset(const std::string& tokenDigest, const PendingReset& reset,
                              std::int64_t expires) override;
    platform::Result<std::optional<PendingReset>> FindReset(const std::string& tokenDigest,
                                                            std::int64_t now) override;
    platform::Result<bool> ApplyReset(const std::string& tokenDigest, std::int64_t now) override;
    platform::Status KeepBest(int userId, int mapId, int value) override;
    platform::Result<std::vector<ScoreRow>> Table(int mapId, int limit) override;

private:
    // Must name every statement of the main connection, since the destructor finalizes just these
    // and sqlite3_close refuses to close while one remains. Readers hold their own statements.
    std::vector<sqlite3_stmt*> statements() const {
        return {insertAccount, selectByEmail, updateLogin,    upsertSignIn, dropExpiredSignIns, selectSignIn,
                insertReset,   selectReset,   updatePassword, deleteResets, deleteSignIns,      upsertScore,
                selectTable,   begin,         commit,         rollback};
    }
    // Runs a bound statement that yields no rows; a row would count as a failure. The caller holds
    // the mutex. The error text is read before the scope resets the statement, and on return the
    // statement is ready to be bound again.
    platform::Status Step(sqlite3_stmt* statement, const char* what) {
        StatementScope scope{statement};
        if (sqlite3_step(statement) != SQLITE_DONE)
            return platform::Error{std::string("cannot ") + what + ": " + LastError()};
        return {};
    }

    // Score posts that arrive while another commit is on its way wait for it and then go to the disk
    // together, in one transaction: one sync for many posts, each answered only once it is stored.
    struct PendingScore {
        // Lives on the stack of the KeepBest call that posted it; the queue holds only a pointer.
        // That call may not return before done is set.
        int userId, mapId, value;
        std::int64_t posted;
        bool done = false;
        platform::Status status;
    };
    platform::Status WriteScores(const std::vector<PendingScore*>& scores);

    // Guards batch and writing, and the done and status of queued posts. It is not held during the
    // disk write, so new posts can queue up meanwhile.
    std::mutex batchMutex;
    std::condition_variable batchDone;
    std::vector<PendingScore*> batch;
    // True while one thread is inside WriteScores for a batch; the others wait on batchDone
    // instead of starting a second write.
    bool writing = false;

    struct Reader {
        sqlite3* db = nullptr;
        sqlite3_stmt* signedIn = nullptr;
        sqlite3_stmt* table = nullptr;
    };
    // Lends a reader for the scope's life.
    struct ReaderLease {
        SqliteStore& store;
        Reader* reader;
        explicit ReaderLease(SqliteStore& s) : store(s) {
            std::unique_lock lock(s.readerMutex);
            // With all readers lent out, the caller waits here without a time limit until another
            // lease ends. Holding one lease while asking for a second could therefore block for
            // good.
            s.readerFree.wait(lock, [&] { return !s.idleReaders.empty(); });
            reader = s.idleReaders.back();
            s.idleReaders.pop_back();
        }
        ~ReaderLease() {
            {
                // The inner block releases the lock before the notify, so the woken thread can
                // take it at once. One reader came back, so waking one waiter is enough.
                std::lock_guard lock(store.readerMutex);
                store.idleReaders.push_back(reader);
            }
            store.readerFree.notify_one();
        }
    };
    // idleReaders points into this vector, so it must not be resized once OpenReaders has filled
    // it.
    std::vector<Reader> readers;
    std::mutex readerMutex;
    std::condition_variable readerFree;
    std::vector<Reader*> idleReaders;

    // Guards db and the statements prepared on it. A transaction belongs to the connection, not to
    // the thread, so the lock is held from begin to commit; otherwise another thread's write would
    // land inside it.
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* insertAccount = nullptr;
    sqlite3_stmt* selectByEmail = nullptr;
    sqlite3_stmt* updateLogin = nullptr;
    sqlite3_stmt* upsertSignIn = nullptr;
    sqlite3_stmt* dropExpiredSignIns = nullptr;
    sqlite3_stmt* selectSignIn = nullptr;
    sqlite3_stmt* insertReset = nullptr;
    sqlite3_stmt* selectReset = nullptr;
    sqlite3_stmt* updatePassword = nullptr;
    sqlite3_stmt* deleteResets = nullptr;
    sqlite3_stmt* deleteSignIns = nullptr;
    sqlite3_stmt* upsertScore = nullptr;
    sqlite3_stmt* selectTable = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
};

platform::Status SqliteStore::Prepare() {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    // Expiry is compared the same way throughout: a row with expires 100 counts at now = 99 and is
    // gone at now = 100, where the deletes with <= take it. BEGIN IMMEDIATE claims the write lock
    // at once, so a transaction that reads first cannot lose its turn to another writer before it
    // writes.
    const Entry entries[] = {
        {&insertAccount, "INSERT INTO accounts (email, nick, nick_key, passwd, birth_date, created) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"},
        {&selectByEmail,
         "SELECT id, email, nick, nick_key, passwd, birth_date FROM accounts WHERE email = ?1"},
        {&updateLogin, "UPDATE accounts SET last_login = ?2 WHERE id = ?1"},
        {&upsertSignIn, "INSERT INTO sign_ins (user_id, address, expires) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT (user_id, address) DO UPDATE SET expires = excluded.expires"},
        {&dropExpiredSignIns, "DELETE FROM sign_ins WHERE user_id = ?1 AND expires <= ?2"},
        {&selectSignIn, "SELECT 1 FROM sign_ins WHERE user_id = ?1 AND address = ?2 AND expires > ?3"},
        {&insertReset, "INSERT INTO resets (token_digest, user_id, passwd, expires) VALUES (?1, ?2, ?3, ?4)"},
        {&selectReset, "SELECT user_id, passwd FROM resets WHERE token_digest = ?1 AND expires > ?2"},
        {&updatePassword, "UPDATE accounts SET passwd = ?2 WHERE id = ?1"},
        {&deleteResets, "DELETE FROM resets WHERE user_id = ?1 OR expires <= ?2"},
        {&deleteSignIns, "DELETE FROM sign_ins WHERE user_id = ?1 OR expires <= ?2"},
        {&upsertScore,
         "INSERT INTO scores (user_id, map_id, value, posted) VALUES (?1, ?2, ?3, ?4) "
         "ON CONFLICT (user_id, map_id) DO UPDATE SET value = excluded.value, posted = excluded.posted "
         "WHERE excluded.value < scores.value"},
        {&selectTable, "SELECT s.value, a.nick FROM scores s JOIN accounts a ON a.id = s.user_id "
                       "WHERE s.map_id = ?1 ORDER BY s.value, s.posted, s.user_id LIMIT ?2"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr) != SQLITE_OK)
            return platform::Error{"cannot prepare a statement: " + LastError()};
    }
    return {};
}

// The unique columns decide, so concurrent sign-ups with the same e-mail or nick end with one
// winner. A clash is a normal result, not an error, and leaves id untouched.
platform::Result<Creation> SqliteStore::CreateAccount(const Account& account, int& id) {
    std::lock_guard lock(mutex);
    StatementScope scope{insertAccount};
    BindText(insertAccount, 1, account.email);
    BindText(insertAccount, 2, account.nick);
    BindText(insertAccount, 3, account.nickKey);
    BindText(insertAccount, 4, account.passwordHash);
    BindText(insertAccount, 5, account.birthDate);
    sqlite3_bind_int64(insertAccount, 6, Now());
    int rc = sqlite3_step(insertAccount);
    if (rc == SQLITE_CONSTRAINT) {
        // Which unique column clashed: the message names it ("accounts.email", "accounts.nick_key").
        std::string message = LastError();
        // "accounts.nick" is also the start of "accounts.nick_key", so one search covers both nick
        // columns; other constraint messages count as the e-mail.
        return message.find("accounts.nick") != std::string::npos ? Creation::NickTaken
                                                                  : Creation::EmailTaken;
    }
    if (rc != SQLITE_DONE) return platform::Error{"cannot store the account: " + LastError()};
    // Read under the same lock as the insert, because the connection remembers only its latest
    // rowid.
    id = static_cast<int>(sqlite3_last_insert_rowid(db));
    return Creation::Created;
}

platform::Result<std::optional<Account>> SqliteStore::FindByEmail(const std::string& email) {
    std::lock_guard lock(mutex);
    StatementScope scope{selectByEmail};
    BindText(selectByEmail, 1, email);
    int rc = sqlite3_step(selectByEmail);
    // No such account is a success holding an empty optional, which callers must tell apart from a
    // failed read.
    if (rc == SQLITE_DONE) return std::optional<Account>();
    if (rc != SQLITE_ROW) return platform::Error{"cannot read the account: " + LastError()};
    Account a;
    a.id = sqlite3_column_int(selectByEmail, 0);
    a.email = ColumnText(selectByEmail, 1);
    a.nick = ColumnText(selectByEmail, 2);
    a.nickKey = ColumnText(selectByEmail, 3);
    a.passwordHash = ColumnText(selectByEmail, 4);
    a.birthDate = ColumnText(selectByEmail, 5);
    return std::optional<Account>(std::move(a));
}

platform::Status SqliteStore::RecordSignIn(int id, const std::string& address, std::int64_t now,
                                           std::int64_t expires) {
    std::lock_guard lock(mutex);
    // If the transaction does not start there is nothing to roll back, so the error goes straight
    // out.
    if (auto s = Step(begin, "start a transaction"); !s) return s;
    sqlite3_bind_int(updateLogin, 1, id);
    sqlite3_bind_int64(updateLogin, 2, now);
    auto login = Step(updateLogin, "store the login");
    sqlite3_bind_int(upsertSignIn, 1, id);
    BindText(upsertSignIn, 2, address);
    sqlite3_bind_int64(upsertSignIn, 3, expires);
    // Each step runs only if the one before it succeeded, and signIn carries the first error on. A
    // repeated sign-in from the same address overwrites the old expiry, even with an earlier one.
    auto signIn = login ? Step(upsertSignIn, "store the sign-in") : login;
    // The player's sign-ins from addresses it has left behind go when it signs in again.
    sqlite3_bind_int(dropExpiredSignIns, 1, id);
    sqlite3_bind_int64(dropExpiredSignIns, 2, now);
    if (signIn) signIn = Step(dropExpiredSignIns, "drop old sign-ins");
    // The status already holds its message, so the rollback cannot replace it with its own; the
    // result of the rollback itself is ignored.
    if (!signIn) {
        (void)Step(rollback, "roll back");
        return signIn;
    }
    return Step(commit, "commit the sign-in");
}

platform::Result<bool> SqliteStore::SignedIn(int id, const std::string& address, std::int64_t now) {
    ReaderLease lease(*this);
    sqlite3_stmt* select = lease.reader->signedIn;
    // Declared after the lease so that it is destroyed first: the statement is reset before
    // another thread can borrow the reader. A select left open would also keep the reader on an
    // old snapshot of the database.
    StatementScope scope{select};
    sqlite3_bind_int(select, 1, id);
    BindText(select, 2, address);
    sqlite3_bind_int64(select, 3, now);
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return platform::Error{std::string("cannot read the sign-in: ") + sqlite3_errmsg(lease.reader->db)};
}

// Adds a row without touching earlier ones, so an account can have several resets pending until
// ApplyReset drops them. A digest that is already stored breaks the primary key and gives an
// error.
platform::Status SqliteStore::AddReset(const std::string& tokenDigest, const PendingReset& reset,
                                       std::int64_t expires) {
    std::lock_guard lock(mutex);
    BindText(insertReset, 1, tokenDigest);
    sqlite3_bind_int(insertReset, 2, reset.accountId);
    BindText(insertReset, 3, reset.passwordHash);
    sqlite3_bind_int64(insertReset, 4, expires);
    return Step(insertReset, "store the password reset");
}

// Only looks: the reset stays pending. An unknown token and an expired one both give an empty
// optional.
platform::Result<std::optional<PendingReset>> SqliteStore::FindReset(const std::string& tokenDigest,
                                                                     std::int64_t now) {
    std::lock_guard lock(mutex);
    StatementScope scope{selectReset};
    BindText(selectReset, 1, tokenDigest);
    sqlite3_bind_int64(selectReset, 2, now);
    int rc = sqlite3_step(selectReset);
    if (rc == SQLITE_DONE) return std::optional<PendingReset>();
    if (rc != SQLITE_ROW) return platform::Error{"cannot read the password reset: " + LastError()};
    return std::optional<PendingReset>(
        PendingReset{sqlite3_column_int(selectReset, 0), ColumnText(selectReset, 1)});
}

// Looks the token up again inside the write transaction instead of relying on an earlier
// FindReset. Of two confirmations with the same token, the second finds the row deleted and gets
// false.
platform::Result<bool> SqliteStore::ApplyReset(const std::string& tokenDigest, std::int64_t now) {
    std::lock_guard lock(mutex);
    if (auto s = Step(begin, "start a transaction"); !s) return platform::Error{s.error()};
    // The reason arrives as a finished string, so the rollback cannot overwrite the SQLite message
    // in it.
    auto fail = [&](const std::string& why) -> platform::Result<bool> {
        (void)Step(rollback, "roll back");
        return platform::Error{why};
    };
    int id = 0;
    std::string hash;
    {
        // The inner block ends the select before the writes start. The id and hash are copied out
        // first, as the column text does not survive the reset.
        StatementScope scope{selectReset};
        BindText(selectReset, 1, tokenDigest);
        sqlite3_bind_int64(selectReset, 2, now);
        int rc = sqlite3_step(selectReset);
        if (rc == SQLITE_DONE) {
            (void)Step(rollback, "roll back");
            return false;
        }
        if (rc != SQLITE_ROW) return fail("cannot read the password reset: " + LastError());
        id = sqlite3_column_int(selectReset, 0);
        hash = ColumnText(selectReset, 1);
    }
    sqlite3_bind_int(updatePassword, 1, id);
    BindText(updatePassword, 2, hash);
    if (auto s = Step(updatePassword, "store the password"); !s) return fail(s.error());
    // Both deletes take the id as ?1 and the time as ?2, so one loop serves them. They drop all of
    // this account's rows, the used token included, and the expired rows of other accounts.
    for (sqlite3_stmt* drop : {deleteResets, deleteSignIns}) {
        sqlite3_bind_int(drop, 1, id);
        sqlite3_bind_int64(drop, 2, now);
        if (auto s = Step(drop, "drop the old sign-ins and resets"); !s) return fail(s.error());
    }
    if (auto s = Step(commit, "commit the new password"); !s) return fail(s.error());
    return true;
}

platform::Status SqliteStore::KeepBest(int userId, int mapId, int value) {
    // The time is taken before any waiting, so equal scores rank by when they were posted and not
    // by when their batch was committed.
    PendingScore mine{userId, mapId, value, PostTime(), false, {}};
    std::unique_lock lock(batchMutex);
    batch.push_back(&mine);
    // While A writes, B and C queue up. When A finishes, whichever of them gets the lock first
    // writes both posts, and the other finds its own done. A post that is not done while nobody
    // writes is still in batch, so the thread that takes the batch settles its own post as well.
    while (!mine.done) {
        if (writing) {
            batchDone.wait(lock);
            continue;
        }
        // This thread writes what has gathered, its own post among it.
        writing = true;
        std::vector<PendingScore*> taken;
        // Swapping empties the shared queue under the lock, so later posts gather for the next
        // batch.
        taken.swap(batch);
        lock.unlock();
        platform::Status written = WriteScores(taken);
        lock.lock();
        // The whole batch shares the outcome of its single transaction. The pointers are still
        // valid, because their owners cannot see done and return until this thread gives up
        // batchMutex.
        for (PendingScore* p : taken) {
            p->status = written;
            p->done = true;
        }
        writing = false;
        // Wakes all waiters: some find their posts done, and one of those queued since must become
        // the next writer.
        batchDone.notify_all();
    }
    return mine.status;
}

// Runs without batchMutex held and takes the main connection's mutex, so it also waits for account
// writes. Posts go in queue order, and one that does not beat the stored score changes nothing but
// still counts as stored.
platform::Status SqliteStore::WriteScores(const std::vector<PendingScore*>& scores) {
    std::lock_guard lock(mutex);
    if (auto s = Step(begin, "start a transaction"); !s) return s;
    for (const PendingScore* p : scores) {
        sqlite3_bind_int(upsertScore, 1, p->userId);
        sqlite3_bind_int(upsertScore, 2, p->mapId);
        sqlite3_bind_int(upsertScore, 3, p->value);
        sqlite3_bind_int64(upsertScore, 4, p->posted);
        // One failing post undoes the whole batch, and its error becomes the status of each post
        // in it.
        if (auto s = Step(upsertScore, "store the score"); !s) {
            (void)Step(rollback, "roll back");
            return s;
        }
    }
    return Step(commit, "commit the scores");
}

platform::Result<std::vector<ScoreRow>> SqliteStore::Table(int mapId, int limit) {
    ReaderLease lease(*this);
    // Hides the member of the same name: this statement belongs to the leased reader, so the main
    // connection's mutex is not needed. The scope below it is destroyed before the lease, which
    // resets the statement before the reader is handed back.
    sqlite3_stmt* selectTable = lease.reader->table;
    StatementScope scope{selectTable};
    sqlite3_bind_int(selectTable, 1, mapId);
    sqlite3_bind_int(selectTable, 2, limit);
    std::vector<ScoreRow> rows;
    int rc;
    // Rows arrive lowest value first, so comparing with the previous row is enough: 700, 700, 700,
    // 810 get the places 1, 1, 1, 4. Leaving the loop on anything but SQLITE_DONE discards the
    // rows and returns the error.
    while ((rc = sqlite3_step(selectTable)) == SQLITE_ROW) {
        ScoreRow row;
        row.value = sqlite3_column_int(selectTable, 0);
        row.nick = ColumnText(selectTable, 1);
        // Equal scores share the place of the first of them.
        row.place = !rows.empty() && rows.back().value == row.value ? rows.back().place
                                                                    : static_cast<int>(rows.size()) + 1;
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        return platform::Error{std::string("cannot read the scores: ") + sqlite3_errmsg(lease.reader->db)};
    return rows;
}

platform::Status SqliteStore::OpenReaders(const std::string& path, int count) {
    // Sized once before the loop, since the loop stores pointers to the elements. Readers not yet
    // opened stay null, which the destructor can handle.
    readers.resize(static_cast<std::size_t>(count));
    for (Reader& r : readers) {
        // The create flag is left out because the main connection has already made the file. As
        // with that connection, SQLite's own locking is off; the lease keeps each reader to one
        // thread.
        if (sqlite3_open_v2(path.c_str(), &r.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
            return platform::Error{"cannot open the database " + path + " for reading"};
        sqlite3_busy_timeout(r.db, 2000);
        const char* signedIn = "SELECT 1 FROM sign_ins WHERE user_id = ?1 AND address = ?2 AND expires > ?3";
        const char* table = "SELECT s.value, a.nick FROM scores s JOIN accounts a ON a.id = s.user_id "
                            "WHERE s.map_id = ?1 ORDER BY s.value, s.posted, s.user_id LIMIT ?2";
        if (sqlite3_prepare_v3(r.db, signedIn, -1, SQLITE_PREPARE_PERSISTENT, &r.signedIn, nullptr) !=
                SQLITE_OK ||
            sqlite3_prepare_v3(r.db, table, -1, SQLITE_PREPARE_PERSISTENT, &r.table, nullptr) != SQLITE_OK)
            return platform::Error{std::string("cannot prepare a statement: ") + sqlite3_errmsg(r.db)};
        // Lent out only once its connection and both statements are ready.
        idleReaders.push_back(&r);
    }
    return {};
}

// Databases made before nicks had a case-folded key get the column; old nicks keep their own text as
// the key until they change (they were unique without letter case already).
platform::Status Migrate(sqlite3* db) {
    sqlite3_stmt* info = nullptr;
    bool hasKey = false;
    // The second result column of table_info, index 1, is the column name. A table that does not
    // exist gives no rows, so the caller must have created accounts before.
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(accounts)", -1, &info, nullptr) != SQLITE_OK)
        return platform::Error{sqlite3_errmsg(db)};
    while (sqlite3_step(info) == SQLITE_ROW)
        if (ColumnText(info, 1) == "nick_key") hasKey = true;
    sqlite3_finalize(info);
    // Makes the migration run once: new databases and those already migrated have the column and
    // leave here.
    if (hasKey) return {};
    // SQLite cannot add a UNIQUE column to an existing table, so the column comes first, then its
    // values, then a separate unique index. The built-in lower() folds ASCII letters only, so
    // "Ann" gets the key "ann" while letters beyond ASCII stay as they are.
    const char* add =
        "ALTER TABLE accounts ADD COLUMN nick_key TEXT; UPDATE accounts SET nick_key = lower(nick); "
        "CREATE UNIQUE INDEX IF NOT EXISTS accounts_nick_key ON accounts (nick_key);";
    if (sqlite3_exec(db, add, nullptr, nullptr, nullptr) != SQLITE_OK)
        return platform::Error{sqlite3_errmsg(db)};
    return {};
}

} // namespace

std::int64_t PostTime() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Widened to 64 bits before the multiplication; 3 s and 20 ns give 3000000020. The wall clock
    // is used, so the numbers can be compared across restarts but follow changes to the system
    // time.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

platform::Result<std::unique_ptr<ServerStore>> OpenStore(const std::string& where) {
    // rfind with position 0 tests only the start of the string, so this is a prefix check, and it
    // respects letter case. Anything else, such as "scores.db", is taken as a file path.
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        return OpenPostgresStore(where);
    return OpenSqliteStore(where);
}

platform::Result<std::unique_ptr<ServerStore>> OpenSqliteStore(const std::string& path) {
    // The file holds e-mails and password hashes: made readable by the service's user only (SQLite's
    // journal files take the same permissions).
    if (int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may return a handle along with the failure; it supplies the message and is closed
        // here because no store owns it yet.
        std::string message =
            "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return platform::Error{message};
    }
    // Takes over the connection, so the returns below need no cleanup of their own.
    auto store = std::make_unique<SqliteStore>(db);
    sqlite3_busy_timeout(db, 2000);
    // synchronous=FULL: a reply is sent only after its commit reached the disk.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;";
    // The accounts table is made first, on its own, because Migrate inspects it. For an older file
    // this statement does nothing, as IF NOT EXISTS does not add missing columns. WAL mode is kept
    // in the file and so applies to the readers too, while synchronous and foreign_keys hold for
    // this connection only.
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(
            db,
            "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, email TEXT NOT NULL UNIQUE "
            "COLLATE NOCASE, nick TEXT NOT NULL UNIQUE COLLATE NOCASE, passwd TEXT NOT NULL, "
            "birth_date TEXT NOT NULL, created INTEGER NOT NULL, last_login INTEGER, nick_key TEXT UNIQUE)",
            nullptr, nullptr, nullptr) != SQLITE_OK)
        return platform::Error{"cannot set up the database " + path + ": " + store->LastError()};
    if (auto migrated = Migrate(db); !migrated)
        return platform::Error{"cannot update the database " + path + ": " + migrated.error()};
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return platform::Error{"cannot set up the database " + path + ": " + store->LastError()};
    // The statements name nick_key and the other tables, so they can be prepared only after the
    // migration and the full schema.
    if (auto prepared = store->Prepare(); !prepared) return platform::Error{prepared.error()};
    // The readers come last, since their selects need the finished tables. Four of them let up to
    // four SignedIn and Table calls run at once.
    if (auto readers = store->OpenReaders(path, 4); !readers) return platform::Error{readers.error()};
    return std::unique_ptr<ServerStore>(std::move(store));
}

} // namespace server
