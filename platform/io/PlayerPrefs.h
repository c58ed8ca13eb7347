// PlayerPrefs: the preferences store, integer and string values under string keys in one SQLite file.
#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// A write (or read) the store could not carry out: disk full, read-only file, I/O error, store not open.
/// The message carries SQLite's own text. Callers decide what to do; the value was NOT stored.
class StoreError : public std::runtime_error {
public:
    /// What kind of trouble it was, for a message a player understands.
    enum class Cause {
        Busy,     ///< another process held the file's write lock for longer than the busy timeout
        ReadOnly, ///< the file, its folder or the medium cannot be written
        Full,     ///< the disk is full
        Damaged,  ///< the file is not a database, or a damaged one
        Other,    ///< an I/O error, the store not open
    };
    explicit StoreError(const std::string& message, Cause cause = Cause::Other)
        : std::runtime_error(message), cause_(cause) {}
    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

/// One stored value as SQLite holds it, whatever its type: what a backup copies so that nothing of it is
/// lost (rows of other types can be written by other tools or by damage).
struct StoredValue {
    enum class Type { Integer, Real, Text, Blob, Null };
    Type type = Type::Null;
    std::int64_t integer = 0; ///< Integer
    double real = 0;          ///< Real
    std::string bytes;        ///< Text (as stored) and Blob
    /// Same type and the same value of that type (the fields of other types do not count).
    bool operator==(const StoredValue& other) const;
    /// "INTEGER", "REAL", "TEXT", "BLOB" or "NULL".
    const char* TypeName() const;
};

/// One row of the store, as `All()` returns it.
struct PrefEntry {
    std::string key;
    std::variant<int, std::string> value; ///< INTEGER rows as int, TEXT rows as string
    bool operator==(const PrefEntry&) const = default;
};

/// The store is one table `prefs (key TEXT PRIMARY KEY, value NOT NULL)`; integers are stored as INTEGER,
/// strings as TEXT, so other tools read the file as it is. Every Set/Delete is committed at once (WAL
/// journal, synchronous=FULL): a value that Set returned from survives the process being killed. Main thread
/// only. Keys may come from outside: they are only ever bound as parameters.
class PlayerPrefs {
public:
    enum class Mode {
        ReadWrite, ///< creates the folders, the file and the table when missing
        ReadOnly,  ///< for tools that must change nothing: a missing file is an error; every write throws
    };

    /// Opens the store in `file`; an open store is closed first. Fails with a message naming the file when it
    /// cannot be opened or is not a database; such a file is left exactly as it was.
    static Status Open(const std::string& file, Mode mode = Mode::ReadWrite);
    /// Why the last Open failed (Other when it did not fail, or failed otherwise).
    static StoreError::Cause openFailure();
    /// Proves that the open store takes writes now: one committed transaction that leaves the rows as they
    /// were. On failure `cause` says why (the file or folder read-only, the disk full, another program
    /// holding the lock past the busy timeout) and the message carries SQLite's own text.
    static Status CheckWritable(StoreError::Cause& cause);
    /// Closes the store (a no-op when none is open). Values already set are on disk already.
    static void Close();
    static bool IsOpen();
    /// The file of the open store ("" when none is open).
    static const std::string& File();

    /// The integer under `key`; `defaultValue` when the key is missing or holds a string (or a number that
    /// is not a 32-bit integer, written by another tool). Throws StoreError when the file cannot be read.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores `value` as INTEGER under `key`, replacing any value of either type. Throws StoreError.
    static void SetInt(std::string_view key, int value);
    /// The string under `key`; `defaultValue` when the key is missing or holds another type.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Stores `value` as TEXT under `key` (bytes as given; the game writes UTF-8). Throws StoreError.
    static void SetString(std::string_view key, std::string_view value);
    /// Whether a row exists under `key`, whatever its type.
    static bool HasKey(std::string_view key);
    /// The value under `key` with its SQLite type; nothing when the key is missing.
    static std::optional<StoredValue> GetStored(std::string_view key);
    /// Stores `value` under `key` with its own type. Throws StoreError.
    static void SetStored(std::string_view key, const StoredValue& value);
    /// How long a write waits for another process's lock before it fails as Busy (2000 ms unless set).
    /// Applies to the open store and to later opens.
    static void SetBusyTimeout(int milliseconds);
    /// Removes the row under `key` (nothing happens when there is none). Throws StoreError.
    static void DeleteKey(std::string_view key);
    /// Every row, sorted by key (byte order). Rows of other types (written by another tool) are left out.
    static std::vector<PrefEntry> All();
    /// Every key, whatever the type of its value, sorted like All().
    static std::vector<std::string> Keys();
};

} // namespace platform
