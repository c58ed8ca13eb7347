// PlayerPrefs on a real SQLite file: stored types, defaults, keys, reopening, failed writes, refused files.
#include "platform/io/PlayerPrefs.h"

#include "platform/os/Log.h"
#include "tests/platform/os/TempDir.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::PlayerPrefs;
using platform::PrefEntry;
using platform::StoreError;

// Runs the process-wide PlayerPrefs store against a real SQLite file and checks both what its
// getters answer and what is on disk. The fixture opens the store on a path inside its own
// temporary directory before each test and closes it afterwards, so tests that need another state
// close it first. A raw second connection reads column types, plants foreign rows and holds the
// write lock, while whole-file reads show whether any byte changed. Permission checks run in a
// child process, and the refused-file test works without the fixture because there the opening
// itself has to fail.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// A second connection straight to the file, as another tool would read (or write) it.
class RawDb {
public:
    explicit RawDb(const std::string& file) { sqlite3_open(file.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    /// typeof(value) of the row under `key`, "" when there is none.
    std::string TypeOf(const std::string& key) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?", -1, &statement, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key. Length -1 reads up to the
        // first NUL, so a key with a NUL inside would be cut short here.
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string type;
        // The text belongs to the statement and dies with sqlite3_finalize, so it is copied into
        // `type` first. With no matching row the step gives SQLITE_DONE and `type` stays empty.
        if (sqlite3_step(statement) == SQLITE_ROW)
            type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return type;
    }
    // A failing ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

private:
    sqlite3* db = nullptr;
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, yet TearDown still runs.
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(file).ok()); }
    // The store is static and would otherwise stay open into the next test. Some tests have
    // already closed it, so Close has to accept being called twice.
    void TearDown() override {
        PlayerPrefs::Close();
        platform::Log::SetQuiet(false);
    }
    // Closing first means that later reads come from the file and not from anything the open store
    // held.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file).ok());
    }

    // Must stay declared before `file`, whose initializer uses it: members are initialized in
    // declaration order.
    TempDir dir;
    std::string file = dir / "profile/nested/prefs.sqlite"; // Open creates the folders
};

TEST_F(PlayerPrefsTest, ValuesRoundTripWithTheirSqliteTypeAcrossReopen) {
    using namespace std::string_literals;
    // The s suffix keeps the whole literal, including the embedded NUL; built from a plain char
    // pointer the string would end after "nul".
    const std::string binary = "nul\0inside, \xc3\xa9, quote ' and \"; --"s;
    PlayerPrefs::SetInt("i0", 7);
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetString("s1", binary);
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("digits", "42"); // a string of digits stays a string
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("i0"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetString("s1"), binary);
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("digits"), "42");

    // The getters alone could hide a conversion, so the column type is read directly: "42" must be
    // stored as text, not turned into an integer by SQLite.
    RawDb raw(file);
    EXPECT_EQ(raw.TypeOf("i0"), "integer");
    EXPECT_EQ(raw.TypeOf("min"), "integer");
    EXPECT_EQ(raw.TypeOf("s1"), "text");
    EXPECT_EQ(raw.TypeOf("empty"), "text");
    EXPECT_EQ(raw.TypeOf("digits"), "text");
}

TEST_F(PlayerPrefsTest, MissingKeysAndTheOtherTypeReadAsTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("nothing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("nothing", -5), -5);
    EXPECT_EQ(PlayerPrefs::GetString("nothing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("nothing", "fallback"), "fallback");

    PlayerPrefs::SetInt("n", 3);
    PlayerPrefs::SetString("t", "3");
    // Both rows hold a 3, but neither getter converts: the int is no string and the text "3" is no
    // int, so each caller gets its own default.
    EXPECT_EQ(PlayerPrefs::GetString("n", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("t", -1), -1);

    // Setting the other type replaces the row, type and all.
    PlayerPrefs::SetString("n", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("n", -1), -1);
    EXPECT_EQ(RawDb(file).TypeOf("n"), "text");

    // What other tools may leave: a real number, a blob, an integer beyond 32 bits.
    {
        // The inner block closes this connection before the store reads again. The INSERT names no
        // columns, so it relies on prefs having exactly two, key first.
        RawDb raw(file);
        raw.Exec("INSERT INTO prefs VALUES ('real', 1.5), ('blob', x'00ff'), ('big', 4294967296)");
    }
    EXPECT_EQ(PlayerPrefs::GetInt("real", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("blob", "d"), "d");
    // 4294967296 is 2^32, whose low 32 bits are all zero. Plain truncation would return 0, so the
    // default of -1 shows that the range is checked.
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("big"));
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyAndAllSortedByKey) {
    // Keys go in as y1, s3, b0, iy0, so the sorted result expected below cannot be mere insertion
    // order.
    PlayerPrefs::SetInt("y1", 1);
    PlayerPrefs::SetString("s3", "progress");
    PlayerPrefs::SetInt("b0", 0); // a stored zero is a key all the same
    PlayerPrefs::SetInt("iy0", 8);
    PlayerPrefs::SetString("mantoaccount", "x");
    EXPECT_TRUE(PlayerPrefs::HasKey("b0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b1"));

    PlayerPrefs::DeleteKey("mantoaccount");
    PlayerPrefs::DeleteKey("never-there"); // nothing to delete is fine
    EXPECT_FALSE(PlayerPrefs::HasKey("mantoaccount"));
    EXPECT_EQ(PlayerPrefs::GetString("mantoaccount", "gone"), "gone");

    const std::vector<PrefEntry> expected{{"b0", 0}, {"iy0", 8}, {"s3", std::string("progress")}, {"y1", 1}};
    EXPECT_EQ(PlayerPrefs::All(), expected);
}

TEST_F(PlayerPrefsTest, KeysAreDataNotSql) {
    // Pasted into a statement, this key would close the quoted literal and the bracket and then
    // drop the table. It has to come back as an ordinary key.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    PlayerPrefs::SetString(hostile, "still here");
    PlayerPrefs::SetInt("%", 1);
    EXPECT_EQ(PlayerPrefs::GetString(hostile), "still here");
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    // In a LIKE pattern "_" matches any single character and would find the stored key "%".
    EXPECT_FALSE(PlayerPrefs::HasKey("_")); // no pattern matching either
    EXPECT_EQ(PlayerPrefs::All().size(), 2u);
}

TEST_F(PlayerPrefsTest, AClosedStoreThrowsInsteadOfLosingWrites) {
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_THROW(PlayerPrefs::SetInt("k", 1), StoreError);
    EXPECT_THROW(PlayerPrefs::SetString("k", "v"), StoreError);
    // Reading throws as well: returning the default would make a closed store look like a missing
    // key.
    EXPECT_THROW(PlayerPrefs::GetInt("k"), StoreError);
}

/// Runs `body` in a child process without the power to ignore file permissions (as "nobody" when the
/// tests run as root) and expects it to exit with 0.
template <class Body> void AsUnprivilegedChild(Body body) {
    // The group is dropped before the user, because after setuid the process may no longer change
    // its group. Exit code 90 marks a failed drop and must stay distinct from the codes `body`
    // returns. The child is forked from the running test, so callers close the store first: an
    // SQLite connection must not be carried across a fork.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(90);
            std::_Exit(body());
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerPrefsTest, AWriteToAReadOnlyStoreThrowsStoreErrorAndKeepsTheOldValue) {
    PlayerPrefs::SetInt("kept", 5);
    PlayerPrefs::Close();
    // The child may run as another user, who needs search permission on each folder down to the
    // file. Only the file itself refuses writing.
    chmod(dir.path.c_str(), 0755);
    chmod((dir / "profile").c_str(), 0755);
    chmod((dir / "profile/nested").c_str(), 0777); // others may add the journal files
    chmod(file.c_str(), 0444);
    AsUnprivilegedChild([this] {
        platform::Log::SetQuiet(true);
        // Opening a write-protected file in the default mode succeeds; the failure appears at the
        // first write. Each return code below names one broken expectation.
        if (!PlayerPrefs::Open(file).ok()) return 1;
        if (PlayerPrefs::GetInt("kept") != 5) return 2; // reading still works
        try {
            PlayerPrefs::SetInt("kept", 6);
            return 3; // reported success for a write that cannot have happened
        } catch (const StoreError& error) {
            if (std::string(error.what()).find(file) == std::string::npos) return 4;
            if (error.cause() != StoreError::Cause::ReadOnly) return 7; // the player is told why
        }
        try {
            PlayerPrefs::SetString("new", "v");
            return 5;
        } catch (const StoreError&) {
        }
        return PlayerPrefs::GetInt("kept") == 5 ? 0 : 6;
    });
}

TEST_F(PlayerPrefsTest, ReadOnlyModeChangesNothingAndCreatesNothing) {
    PlayerPrefs::SetInt("b0", 9);
    PlayerPrefs::SetString("s3", "progress");
    PlayerPrefs::Close();
    // Taken after Close, so that the comparison at the end is between two files with no connection
    // of this store on them.
    const std::string before = ReadBytes(file);

    ASSERT_TRUE(PlayerPrefs::Open(file, PlayerPrefs::Mode::ReadOnly).ok());
    EXPECT_EQ(PlayerPrefs::All(), (std::vector<PrefEntry>{{"b0", 9}, {"s3", std::string("progress")}}));
    EXPECT_THROW(PlayerPrefs::SetInt("b0", 1), StoreError);
    EXPECT_THROW(PlayerPrefs::DeleteKey("s3"), StoreError);
    try {
        PlayerPrefs::SetString("s3", "x");
        ADD_FAILURE() << "a read-only store took a write";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.cause(), StoreError::Cause::ReadOnly);
    }
    PlayerPrefs::Close();
    EXPECT_EQ(ReadBytes(file), before);

    // No profile yet: an error, and neither the file nor its folder appears.
    platform::Status missing = PlayerPrefs::Open(dir / "none/prefs.sqlite", PlayerPrefs::Mode::ReadOnly);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("none/prefs.sqlite"), std::string::npos) << missing.error();
    EXPECT_FALSE(std::filesystem::exists(dir / "none"));
}

TEST_F(PlayerPrefsTest, AWriteWhileAnotherProgramHoldsTheLockFailsAsBusyAfterTheTimeout) {
    PlayerPrefs::SetInt("kept", 5);
    // Keeps the wait for the lock short; the end of the test raises it to 2000 again.
    PlayerPrefs::SetBusyTimeout(20);
    {
        RawDb other(file);
        // BEGIN IMMEDIATE takes the write lock at once, without changing any row, which is enough
        // to block another writer.
        other.Exec("BEGIN IMMEDIATE");
        try {
            PlayerPrefs::SetInt("kept", 6);
            ADD_FAILURE() << "the write went through a held lock";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.cause(), StoreError::Cause::Busy);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("kept"), 5) << "reading goes on while another program writes";
        other.Exec("ROLLBACK");
    }
    PlayerPrefs::SetInt("kept", 7); // free again
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
    PlayerPrefs::SetBusyTimeout(2000);
}

TEST_F(PlayerPrefsTest, TheStartWriteCheckLeavesNoTraceAndSaysWhyItFails) {
    PlayerPrefs::SetInt("kept", 5);
    StoreError::Cause cause = StoreError::Cause::Other;
    ASSERT_TRUE(PlayerPrefs::CheckWritable(cause).ok());
    // Exactly one key means the check left no probe row behind.
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"kept"});
    PlayerPrefs::SetBusyTimeout(20);
    {
        RawDb other(file);
        other.Exec("BEGIN IMMEDIATE");
        const platform::Status held = PlayerPrefs::CheckWritable(cause);
        EXPECT_FALSE(held.ok());
        EXPECT_EQ(cause, StoreError::Cause::Busy);
        EXPECT_NE(held.error().find(file), std::string::npos) << held.error();
        other.Exec("ROLLBACK");
    }
    PlayerPrefs::SetBusyTimeout(2000);
    // No transaction was left open by the failed check: the store writes and commits as before.
    EXPECT_TRUE(PlayerPrefs::CheckWritable(cause).ok());
    PlayerPrefs::SetInt("kept", 6);
    // If the failed check had left a transaction open, the 6 would sit inside it uncommitted and
    // be lost on closing, and the old 5 would come back.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 6);
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"kept"});
    PlayerPrefs::Close();
    // On a closed store the check reports a failed Status, whereas the setters and getters throw.
    EXPECT_FALSE(PlayerPrefs::CheckWritable(cause).ok());
}

TEST_F(PlayerPrefsTest, StoredValuesKeepTheirTypeAndBytes) {
    using platform::StoredValue;
    auto make = [](StoredValue::Type type, std::int64_t integer, double real, std::string bytes) {
        StoredValue v;
        v.type = type;
        v.integer = integer;
        v.real = real;
        v.bytes = std::move(bytes);
        return v;
    };
    // Explicit lengths keep the bytes after an embedded NUL: 4 for the text and 3 for the blob.
    // The empty blob must come back as a blob, not as NULL.
    const std::pair<const char*, StoredValue> values[] = {
        {"int", make(StoredValue::Type::Integer, 1LL << 40, 0, "")}, // wider than the int cells
        {"real", make(StoredValue::Type::Real, 0, -2.5, "")},
        {"text", make(StoredValue::Type::Text, 0, 0, std::string("a\0b\n", 4))},
        {"blob", make(StoredValue::Type::Blob, 0, 0, std::string("\xff\0\x01", 3))},
        {"emptyblob", make(StoredValue::Type::Blob, 0, 0, "")},
    };
    for (const auto& [key, value] : values)
        PlayerPrefs::SetStored(key, value);
    Reopen();
    RawDb raw(file);
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_EQ(PlayerPrefs::GetStored(key), value);
        // SQLite's typeof answers in lower case, so the type's name is lowered before comparing.
        std::string type = value.TypeName();
        std::transform(type.begin(), type.end(), type.begin(), ::tolower);
        EXPECT_EQ(raw.TypeOf(key), type);
    }
    EXPECT_EQ(PlayerPrefs::GetStored("missing"), std::nullopt);
    EXPECT_NE(make(StoredValue::Type::Text, 0, 0, "1"), make(StoredValue::Type::Blob, 0, 0, "1"));
    EXPECT_EQ(make(StoredValue::Type::Integer, 3, 1.0, "x"), make(StoredValue::Type::Integer, 3, 2.0, "y"))
        << "only the field of the value's type counts";
    // Keys lists every row; All leaves out the ones that are neither int nor text.
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"blob", "emptyblob", "int", "real", "text"}));
    // Only "text" remains of the five rows. "int" is an integer, but 2^40 does not fit the 32-bit
    // int of a PrefEntry, so it is left out too.
    EXPECT_EQ(PlayerPrefs::All().size(), 1u);
}

// A plain TEST under its own suite name, because the fixture would open a good store first and
// gtest does not allow TEST and TEST_F in one suite.
TEST(PlayerPrefsFile, AFileThatIsNotADatabaseIsRefusedAndLeftUntouched) {
    platform::Log::SetQuiet(true);
    TempDir dir;
    const std::string file = dir / "prefs.sqlite";
    std::string garbage = "this is a player's profile text, not a database\n";
    // Doubling takes the 48-byte line to 12288 bytes, the first size not below 8192.
    while (garbage.size() < 8192)
        garbage += garbage;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open sees it.
    std::ofstream(file, std::ios::binary) << garbage;

    platform::Status status = PlayerPrefs::Open(file);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find(file), std::string::npos) << status.error();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::openFailure(), StoreError::Cause::Damaged)
        << "told apart from a file that cannot be written";
    EXPECT_EQ(ReadBytes(file), garbage);
    // SQLite puts its side files next to the database under these suffixes; a refused file must
    // not gain any.
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(file + "-journal"));

    // A folder that cannot be made is an error naming the store too.
    std::ofstream(dir / "plain-file") << "x";
    platform::Status blocked = PlayerPrefs::Open(dir / "plain-file/prefs.sqlite");
    EXPECT_FALSE(blocked.ok());
    EXPECT_NE(blocked.error().find("plain-file/prefs.sqlite"), std::string::npos) << blocked.error();
    // A regular file stands where a folder is needed, and that counts as a place that cannot be
    // written, not as damage.
    EXPECT_EQ(PlayerPrefs::openFailure(), StoreError::Cause::ReadOnly);
    // There is no TearDown here to turn logging on again.
    platform::Log::SetQuiet(false);
}

} // namespace
