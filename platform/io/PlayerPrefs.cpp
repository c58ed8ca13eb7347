// PlayerPrefs: the preferences store on one SQLite connection with cached prepared statements.
#include "platform/io/PlayerPrefs.h"

#include "platform/os/Log.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <sqlite3.h>

namespace platform {
namespace {

/// The open store. Statements are prepared once at Open and finalized at Close.
struct Store {
    // Doubles as the open flag: null means closed.
    sqlite3* db = nullptr;
    std::string file;
    // Shared by GetInt, GetString, GetStored and HasKey, which differ only in how they read the
    // row.
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    // Yields rows in key order for All and Keys.
    sqlite3_stmt* all = nullptr;
};

// The one connection that the PlayerPrefs methods share. Open fills it, and sets db only once the
// four statements are prepared; Close puts it back to empty. The accessors follow one pattern:
// RequireOpen, a Use guard on a cached statement, bind the key, step, then read the column. SQLite
// errors leave them as a StoreError through Fail, whereas Open and CheckWritable return theirs as
// a Status.
Store store;

// Kept outside the store because a failed Open leaves the store empty, and openFailure is asked
// just then.
StoreError::Cause lastOpenCause = StoreError::Cause::Other;

/// Another process (a second game, a tool) holding the file gets this long before a write is given up.
int busyTimeoutMs = 2000;

// SQLite hands back a null connection when it cannot allocate one, hence the fixed text.
std::string Describe(sqlite3* db) {
    return std::string(db ? sqlite3_errmsg(db) : "out of memory");
}

// Open turns extended result codes on, so the low byte is taken to get the primary code:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY. A null connection counts as out
// of memory and ends as Other.
StoreError::Cause CauseOf(sqlite3* db) {
    switch (db ? sqlite3_errcode(db) & 0xFF : SQLITE_NOMEM) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreError::Cause::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return StoreError::Cause::ReadOnly;
    case SQLITE_FULL:
        return StoreError::Cause::Full;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return StoreError::Cause::Damaged;
    default:
        return StoreError::Cause::Other;
    }
}

// Takes message and cause from the connection's latest error, so call it right after the failing
// SQLite call. The exception is built before unwinding runs the Use guard, whose reset therefore
// cannot disturb it.
[[noreturn]] void Fail(std::string_view action) {
    throw StoreError("preferences store " + store.file + ": " + std::string(action) +
                         " failed: " + Describe(store.db),
                     CauseOf(store.db));
}

void RequireOpen() {
    if (!store.db) throw StoreError("the preferences store is not open");
}

/// Resets a cached statement when the scope ends, whatever path leaves it.
struct Use {
    sqlite3_stmt* statement;
    explicit Use(sqlite3_stmt* s) : statement(s) {}
    ~Use() {
        // A statement left on a row would keep its read transaction open. Resetting does not drop
        // the bound values, so they are cleared separately and the next user starts with none.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
};

// The length is passed because a string_view need not end in a zero byte, and SQLITE_TRANSIENT
// makes SQLite take its own copy, so the key need not outlive the call.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    if (sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail("binding a key");
}

/// Steps a statement that reads at most one row: true with a row, false without.
bool StepRow(sqlite3_stmt* statement, std::string_view action) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(action);
}

// The cached write statements return no rows, so SQLITE_DONE is their only success. With no
// transaction open, the change is committed by then.
void StepWrite(sqlite3_stmt* statement, std::string_view action) {
    if (sqlite3_step(statement) != SQLITE_DONE) Fail(action);
}

/// Runs SQL that needs no parameters and returns the first column of its first row as text ("" if none).
Result<std::string> Execute(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // A failed prepare leaves the statement null, so there is nothing to finalize on this return.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return Error{Describe(db)};
    std::string first;
    int rc;
    // Steps through all rows even though only the first value is kept, so that the statement runs
    // to its end and late errors show.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (first.empty() && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            first = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return Error{Describe(db)};
    return first;
}

// SQLite integers have 64 bits: 3000000000 is a valid stored value but exceeds INT_MAX, so it does
// not fit.
bool FitsInt(sqlite3_int64 value) {
    return value >= INT_MIN && value <= INT_MAX;
}

} // namespace

StoreError::Cause PlayerPrefs::openFailure() {
    return lastOpenCause;
}

Status PlayerPrefs::Open(const std::string& file, Mode mode) {
    // Closes the current store first, so after a failed Open no store is open, not even the
    // previous one.
    Close();
    lastOpenCause = StoreError::Cause::Other;
    const bool writable = mode == Mode::ReadWrite;
    if (writable) {
        std::filesystem::path parent = std::filesystem::path(file).parent_path();
        std::error_code folderError;
        // A bare file name has an empty parent, for which there is no folder to create. Read-only
        // mode skips this block and so creates no folders.
        if (!parent.empty()) std::filesystem::create_directories(parent, folderError);
        if (folderError) {
            // No connection exists yet to take a cause from, so it is set by hand.
            lastOpenCause = StoreError::Cause::ReadOnly;
            return Error{"cannot create the folder of the preferences store " + file + ": " +
                         folderError.message()};
        }
    }

    sqlite3* db = nullptr;
    int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // Message and cause are taken before the close, which frees the connection they come from. A
    // failed sqlite3_open_v2 usually still returns a connection that must be closed, and closing
    // null does nothing.
    auto refuse = [&](std::string why) -> Status {
        std::string message = "cannot open the preferences store " + file + ": " + why;
        lastOpenCause = CauseOf(db);
        sqlite3_close_v2(db);
        return Error{std::move(message)};
    };
    if (rc != SQLITE_OK) return refuse(Describe(db));
    sqlite3_extended_result_codes(db, 1);
    // Set before the first query, so the schema probe also waits for a lock held by another
    // process.
    sqlite3_busy_timeout(db, busyTimeoutMs);

    // Read the schema before anything writes: a file that is not a database fails here, untouched.
    if (Result<std::string> probe = Execute(db, "SELECT count(*) FROM sqlite_master"); !probe)
        return refuse(probe.error() + " (the file was left as it is)");

    // SQLite may fall back to read-only when the file cannot be written, so the connection is
    // asked for its real state instead of relying on the mode.
    bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
        Result<std::string> journal = Execute(db, "PRAGMA journal_mode=WAL");
        if (!journal) return refuse(journal.error());
        if (journal.value() != "wal")
            Log::Warning("preferences store " + file + ": journal mode is " + journal.value() + ", not WAL");
        // In WAL mode, FULL syncs the log at each commit, so a saved setting survives a power
        // loss.
        if (Result<std::string> sync = Execute(db, "PRAGMA synchronous=FULL"); !sync)
            return refuse(sync.error());
        // The value column has no declared type, so SQLite stores integers, reals, text and blobs
        // as they were bound. The getters depend on this when they check the column type.
        if (Result<std::string> table =
                Execute(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value NOT NULL)");
            !table)
            return refuse(table.error());
    } else if (writable) {
        Log::Warning("preferences store " + file + " is read-only: settings cannot be saved");
    }

    const char* sql[] = {
        "SELECT value FROM prefs WHERE key = ?1",
        ("INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value"), // one statement over two lines: the parentheses tell clang so
        "DELETE FROM prefs WHERE key = ?1",
        "SELECT key, value FROM prefs ORDER BY key",
    };
    // Same order as the sql array: the index pairs each text with its statement.
    sqlite3_stmt** targets[] = {&store.get, &store.set, &store.remove, &store.all};
    for (int i = 0; i < 4; ++i) {
        // Nothing creates the table on a read-only file, so one without it fails at the first
        // statement and the open is refused.
        if (sqlite3_prepare_v3(db, sql[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr) != SQLITE_OK) {
            std::string why = Describe(db);
            for (sqlite3_stmt** target : targets) {
                // Finalizing null does nothing, so the statements not reached are fine. They must
                // be gone before refuse closes the connection, which would otherwise linger until
                // the last one is finalized.
                sqlite3_finalize(*target);
                *target = nullptr;
            }
            return refuse(why);
        }
    }
    // Set last, once nothing can fail any more: from here IsOpen is true and the accessors work.
    store.db = db;
    store.file = file;
    return {};
}

Status PlayerPrefs::CheckWritable(StoreError::Cause& cause) {
    cause = StoreError::Cause::Other;
    if (!store.db) return Error{"the preferences store is not open"};
    if (sqlite3_db_readonly(store.db, "main") == 1) {
        cause = StoreError::Cause::ReadOnly;
        return Error{"preferences store " + store.file + ": the file is read-only"};
    }
    // A row written and removed in one transaction: the commit writes pages (so a full disk shows now),
    // and nothing of it stays.
    const char* steps[] = {"BEGIN IMMEDIATE",
                           ("INSERT INTO prefs (key, value) VALUES ('~write-check', 0) ON CONFLICT (key) DO "
                            "UPDATE SET value = excluded.value"),
                           "DELETE FROM prefs WHERE key = '~write-check'", "COMMIT"};
    // BEGIN IMMEDIATE takes the write lock at once, so another writer shows up as Busy at the
    // first step, after the busy timeout.
    for (const char* sql : steps) {
        if (Result<std::string> done = Execute(store.db, sql); !done) {
            // Cause and text are saved before the rollback, which would replace the connection's
            // error with its own result.
            cause = CauseOf(store.db);
            const std::string why = done.error();
            // Some failures, such as a full disk, can make SQLite roll back by itself. Autocommit
            // is then on again, and a further ROLLBACK would only fail.
            if (!sqlite3_get_autocommit(store.db)) (void)Execute(store.db, "ROLLBACK");
            return Error{"preferences store " + store.file + ": a test write failed: " + why};
        }
    }
    return {};
}

void PlayerPrefs::Close() {
    if (!store.db) return;
    // sqlite3_close refuses a connection that still has statements, so they are finalized first.
    for (sqlite3_stmt* statement : {store.get, store.set, store.remove, store.all})
        sqlite3_finalize(statement);
    // Closing the last connection checkpoints the WAL into the main file; nothing is lost if it cannot.
    if (sqlite3_close(store.db) != SQLITE_OK)
        Log::Warning("preferences store " + store.file + ": close: " + Describe(store.db));
    store = Store{};
}

bool PlayerPrefs::IsOpen() {
    return store.db != nullptr;
}

// Refers to the live store, so the text changes with Open and Close and is empty while closed.
// Copy it to keep it.
const std::string& PlayerPrefs::File() {
    return store.file;
}

// The default covers three cases: no such key, a value that is not an integer, and an integer
// outside the range of int.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    RequireOpen();
    Use use(store.get);
    BindKey(store.get, key);
    if (!StepRow(store.get, "reading a value")) return defaultValue;
    // Checked before reading because sqlite3_column_int64 would convert: the text "5" would come
    // back as 5 instead of the default.
    if (sqlite3_column_type(store.get, 0) != SQLITE_INTEGER) return defaultValue;
    sqlite3_int64 value = sqlite3_column_int64(store.get, 0);
    return FitsInt(value) ? int(value) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    RequireOpen();
    Use use(store.set);
    BindKey(store.set, key);
    if (sqlite3_bind_int(store.set, 2, value) != SQLITE_OK) Fail("binding a value");
    StepWrite(store.set, "writing " + std::string(key));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    RequireOpen();
    Use use(store.get);
    BindKey(store.get, key);
    if (!StepRow(store.get, "reading a value") || sqlite3_column_type(store.get, 0) != SQLITE_TEXT)
        return std::string(defaultValue);
    const unsigned char* text = sqlite3_column_text(store.get, 0);
    // Asked after sqlite3_column_text, so it is the length of that UTF-8 text. Using it instead of
    // the terminator keeps zero bytes inside the string.
    int size = sqlite3_column_bytes(store.get, 0);
    return std::string(reinterpret_cast<const char*>(text), std::size_t(size));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    RequireOpen();
    Use use(store.set);
    BindKey(store.set, key);
    if (sqlite3_bind_text(store.set, 2, value.data(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail("binding a value");
    StepWrite(store.set, "writing " + std::string(key));
}

// True for a value of whatever type, so a key can exist while GetInt or GetString still returns
// its default.
bool PlayerPrefs::HasKey(std::string_view key) {
    RequireOpen();
    Use use(store.get);
    BindKey(store.get, key);
    return StepRow(store.get, "looking up a key");
}

// Returns the value in its stored type without conversion, including integers too large for
// GetInt; nothing means that the key is absent.
std::optional<StoredValue> PlayerPrefs::GetStored(std::string_view key) {
    RequireOpen();
    Use use(store.get);
    BindKey(store.get, key);
    if (!StepRow(store.get, "reading a value")) return std::nullopt;
    StoredValue value;
    switch (sqlite3_column_type(store.get, 0)) {
    case SQLITE_INTEGER:
        value.type = StoredValue::Type::Integer;
        value.integer = sqlite3_column_int64(store.get, 0);
        break;
    case SQLITE_FLOAT:
        value.type = StoredValue::Type::Real;
        value.real = sqlite3_column_double(store.get, 0);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const bool text = sqlite3_column_type(store.get, 0) == SQLITE_TEXT;
        value.type = text ? StoredValue::Type::Text : StoredValue::Type::Blob;
        const void* data = text ? static_cast<const void*>(sqlite3_column_text(store.get, 0))
                                : sqlite3_column_blob(store.get, 0);
        const int size = sqlite3_column_bytes(store.get, 0);
        // SQLite gives a null pointer for an empty blob; bytes then stays empty and the type alone
        // tells what was stored.
        if (data && size > 0) value.bytes.assign(static_cast<const char*>(data), std::size_t(size));
        break;
    }
    default:
        value.type = StoredValue::Type::Null;
        break;
    }
    return value;
}

void PlayerPrefs::SetStored(std::string_view key, const StoredValue& value) {
    RequireOpen();
    Use use(store.set);
    BindKey(store.set, key);
    // Collects the result of whichever bind runs, to be checked once after the switch. Binding
    // null succeeds, so that refusal comes from StepWrite, with the cause Other.
    int rc = SQLITE_OK;
    switch (value.type) {
    case StoredValue::Type::Integer:
        rc = sqlite3_bind_int64(store.set, 2, value.integer);
        break;
    case StoredValue::Type::Real:
        rc = sqlite3_bind_double(store.set, 2, value.real);
        break;
    case StoredValue::Type::Text:
        rc = sqlite3_bind_text(store.set, 2, value.bytes.data(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    case StoredValue::Type::Blob:
        rc = sqlite3_bind_blob(store.set, 2, value.bytes.data(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    case StoredValue::Type::Null:
        rc = sqlite3_bind_null(store.set, 2); // the table refuses it: NOT NULL
        break;
    }
    if (rc != SQLITE_OK) Fail("binding a value");
    StepWrite(store.set, "writing " + std::string(key));
}

// Remembered for later Opens and applied at once to a store that is already open.
void PlayerPrefs::SetBusyTimeout(int milliseconds) {
    busyTimeoutMs = milliseconds;
    if (store.db) sqlite3_busy_timeout(store.db, busyTimeoutMs);
}

// Compares only the member that the type selects, and types must match first: Integer 1 differs
// from Real 1.0. Two NaNs count as equal, unlike with plain ==, so that a NaN value equals its own
// copy.
bool StoredValue::operator==(const StoredValue& other) const {
    if (type != other.type) return false;
    switch (type) {
    case Type::Integer:
        return integer == other.integer;
    case Type::Real:
        return real == other.real || (std::isnan(real) && std::isnan(other.real));
    case Type::Text:
    case Type::Blob:
        return bytes == other.bytes;
    case Type::Null:
        break;
    }
    return true;
}

const char* StoredValue::TypeName() const {
    switch (type) {
    case Type::Integer:
        return "INTEGER";
    case Type::Real:
        return "REAL";
    case Type::Text:
        return "TEXT";
    case Type::Blob:
        return "BLOB";
    case Type::Null:
        break;
    }
    return "NULL";
}

// Deleting an absent key matches no row and still ends in SQLITE_DONE, so it is no error.
void PlayerPrefs::DeleteKey(std::string_view key) {
    RequireOpen();
    Use use(store.remove);
    BindKey(store.remove, key);
    StepWrite(store.remove, "deleting " + std::string(key));
}

// Lists only what GetInt or GetString could return: reals, blobs and integers outside int are left
// out, so the result may be shorter than that of Keys.
std::vector<PrefEntry> PlayerPrefs::All() {
    RequireOpen();
    Use use(store.all);
    std::vector<PrefEntry> entries;
    int rc;
    while ((rc = sqlite3_step(store.all)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(store.all, 0));
        // SQLite lets a TEXT PRIMARY KEY be null in such a table; the pointer is then null and the
        // size 0, which gives an empty key.
        std::string key(keyText ? keyText : "", std::size_t(sqlite3_column_bytes(store.all, 0)));
        int type = sqlite3_column_type(store.all, 1);
        if (type == SQLITE_INTEGER && FitsInt(sqlite3_column_int64(store.all, 1))) {
            entries.push_back({std::move(key), int(sqlite3_column_int64(store.all, 1))});
        } else if (type == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(store.all, 1));
            entries.push_back(
                {std::move(key), std::string(text, std::size_t(sqlite3_column_bytes(store.all, 1)))});
        }
    }
    // The loop also ends on an error, and without this check a partial list would pass for a
    // complete one.
    if (rc != SQLITE_DONE) Fail("listing the values");
    return entries;
}

// Names the rows whatever their value type, in key order, including those that All leaves out.
std::vector<std::string> PlayerPrefs::Keys() {
    RequireOpen();
    Use use(store.all);
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(store.all)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(store.all, 0));
        keys.emplace_back(keyText ? keyText : "", std::size_t(sqlite3_column_bytes(store.all, 0)));
    }
    if (rc != SQLITE_DONE) Fail("listing the keys");
    return keys;
}

} // namespace platform
