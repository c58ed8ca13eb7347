// The first and later launches of the real program, headless, read back through its SQLite profile.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;

namespace {

// Each test starts the built program as a separate process on its own data directory, then judges
// it by exit code, printed text and the cells left in prefs.sqlite. RunZarn() waits for a run to
// end, while the tests that need to interrupt a run fork and exec it themselves. Cell() reads the
// store from outside, with Int() and Text() turning a missing value into a marker, and Overwrite()
// plants changes between runs. Exit codes tell refused starts apart: 2 for the command line, 3 for
// content, 4 for the window and 5 for the store.
std::string ZarnBinary() {
    return std::string(ZARN_BIN_DIR) + "/zarn";
}

// exitCode stays -1 when the pipe cannot be opened or the command does not exit normally, so it
// never passes for a real exit code.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs zarn with the given locale and arguments; output is stdout and stderr together. `asUser` goes
// before the program (e.g. "runuser -u nobody --").
RunResult RunZarn(const std::string& lang, const std::string& args,
                  const std::string& videoDriver = "SDL_VIDEODRIVER=offscreen",
                  const std::string& asUser = "") {
    // LC_ALL and LC_MESSAGES would override LANG, so they are removed first. videoDriver is pasted
    // in among env's own arguments, which lets a caller pass further "-u NAME" options or
    // assignments through it. The shell splits the whole line, so paths in it must not contain
    // spaces.
    const std::string command = asUser + " env -u LC_ALL -u LC_MESSAGES " + videoDriver + " LANG=" + lang +
                                " " + ZarnBinary() + " " + args + " 2>&1";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end of the output before pclose(), so the program cannot block on a full pipe
    // while the test waits for it.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

using Value = std::variant<std::monostate, long long, std::string>;

// One stored value of the profile, with its SQLite type.
Value Cell(const fs::path& store, const std::string& key) {
    sqlite3* db = nullptr;
    Value value;
    // Opening read-only keeps a poll from creating the store before the game does. If the table
    // does not exist yet, prepare leaves stmt null; the calls on it then fail harmlessly and the
    // value stays empty.
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
                value = sqlite3_column_int64(stmt, 0);
            else
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return value;
}

// Gives -1 when the key is missing or holds text, so a stored 0 can be told from no number at all.
long long Int(const fs::path& store, const std::string& key) {
    const Value v = Cell(store, key);
    return std::holds_alternative<long long>(v) ? std::get<long long>(v) : -1;
}

std::string Text(const fs::path& store, const std::string& key) {
    const Value v = Cell(store, key);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string("<missing>");
}

// The key must already be stored: an UPDATE that matches no row also ends in SQLITE_DONE. A failed
// ASSERT here leaves only this helper, not the test that called it.
void Overwrite(const fs::path& store, const std::string& key, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?1 WHERE key = ?2", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side out of each other's profile. The
        // directory is only named here, not created, so that the program meets a true first
        // launch.
        dataDir =
            fs::temp_directory_path() / ("zarn-e2e-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        store = dataDir / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // The frame count makes the run end by itself, through the orderly quit that the tests count
    // in i0.
    RunResult Launch(const std::string& lang, const std::string& extra = "") {
        return RunZarn(lang, "--headless --frames 5 --data-dir " + dataDir.string() + " " + extra);
    }

    fs::path dataDir, store;
};

TEST_F(LaunchTest, FirstLaunchCreatesTheProfileAndAnOrderlyQuitSealsIt) {
    const RunResult run = Launch("en_US.UTF-8");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    EXPECT_EQ(Int(store, "i0"), 1) << "one orderly quit";
    // y1 packs several values into bytes: version 3 in bits 24 to 31 and unit 1 in bits 8 to 15
    // give 50331648 + 256 = 50331904 when the other bytes are zero.
    const long long y1 = Int(store, "y1");
    EXPECT_EQ((y1 >> 24) & 0xFF, 3) << "profile version";
    EXPECT_EQ((y1 >> 8) & 0xFF, 1) << "miles for an English system";
    // iy0 holds one flag per bit; the three tested below add up to 128 + 32 + 1 = 161, and other
    // bits may be set as well.
    const long long iy0 = Int(store, "iy0");
    EXPECT_TRUE(iy0 & (1 << 7)) << "version flag";
    EXPECT_TRUE(iy0 & (1 << 5)) << "measure unit flag";
    EXPECT_TRUE(iy0 & (1 << 0)) << "daily rewards written at quit";
    EXPECT_EQ((Int(store, "y0") & 0xFF), 3) << "three daily rewards on a new day";
    EXPECT_EQ(Text(store, "s3").size(), 218u);
    EXPECT_EQ(Text(store, "s5").size(), 144u);
    EXPECT_TRUE(fs::is_directory(dataDir / "Data" / "CarGhost" / "BuildIn"));
    EXPECT_TRUE(fs::is_directory(dataDir / "Data" / "CarGhost" / "Your"));
}

TEST_F(LaunchTest, AGermanSystemKeepsTheDefaultUnitUnset) {
    ASSERT_EQ(Launch("de_DE.UTF-8").exitCode, 0);
    // Both sides are checked: the unit byte is 0 and its flag is clear, so the zero is a value
    // never written rather than a choice that was stored.
    EXPECT_FALSE(Int(store, "iy0") & (1 << 5));
    EXPECT_EQ((Int(store, "y1") >> 8) & 0xFF, 0);
}

TEST_F(LaunchTest, ASecondLaunchCountsTheRunAndRecreatesNothing) {
    ASSERT_EQ(Launch("en_US.UTF-8").exitCode, 0);
    // A profile with experience, as if the player had raced.
    std::string progress = Text(store, "s3");
    // Two characters replace two, so the text keeps its length and only its start differs from a
    // new profile. A second launch that built the profile afresh would lose the 7.
    progress.replace(0, 2, "7 ");
    Overwrite(store, "s3", progress);

    const RunResult second = Launch("en_US.UTF-8");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(Int(store, "i0"), 2);
    EXPECT_EQ(Text(store, "s3"), progress);
}

TEST_F(LaunchTest, AKilledFirstRunDoesNotLoseTheProfileToTheNext) {
    // The first run dies before it can quit in order: the run counter stays 0.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child has no frame limit and so runs until it is killed. If exec fails, _exit leaves at
    // once without running the test program's exit handlers or flushing its copied buffers.
    if (child == 0) {
        const std::string dir = dataDir.string();
        setenv("LANG", "en_US.UTF-8", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        execl(ZarnBinary().c_str(), "zarn", "--headless", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Polls every 50 ms, 200 times at most, so about 10 seconds. Until the store and its row exist
    // Text() gives "<missing>", whose 9 characters keep the loop going.
    for (int i = 0; i < 200 && Text(store, "s3").size() != 218u; ++i)
        usleep(50'000);
    kill(child, SIGKILL);
    // Reaps the child and makes sure it is gone, with its hold on the store released, before the
    // profile is read.
    waitpid(child, nullptr, 0);
    ASSERT_EQ(Text(store, "s3").size(), 218u) << "the profile was written through before the kill";
    // -1 means that no number is stored under i0 at all, not that a 0 is stored.
    EXPECT_EQ(Int(store, "i0"), -1) << "no orderly quit, no run counted";

    std::string progress = Text(store, "s3");
    progress.replace(0, 2, "9 ");
    Overwrite(store, "s3", progress);
    // This launch finds progress but no run counter. It must keep the progress and count itself as
    // the first run, hence the 1 below.
    ASSERT_EQ(Launch("en_US.UTF-8").exitCode, 0);
    EXPECT_EQ(Text(store, "s3"), progress) << "the stored progress was taken as an existing profile";
    EXPECT_EQ(Int(store, "i0"), 1);
}

TEST_F(LaunchTest, AStoreThatRefusesWritesStillEndsTheRunInOrder) {
    // A complete first run leaves a valid profile with i0 at 1, the value that must survive the
    // locked quit. It also creates dataDir, where the log file goes.
    ASSERT_EQ(Launch("en_US.UTF-8").exitCode, 0);
    // A running game whose store another program locks (the game waits 2 s once at its quit).
    const fs::path log = dataDir / "run.log";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string dir = dataDir.string();
        setenv("LANG", "en_US.UTF-8", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The log goes to a file because the test must read it while the child is still running.
        if (!freopen(log.c_str(), "w", stderr)) _exit(126);
        execl(ZarnBinary().c_str(), "zarn", "--headless", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The run has its window once it says so; its menu starts on the frames that follow at once.
    auto said = [&] {
        // The file is opened anew on each call, so each poll sees what has been written since the
        // last one.
        std::ifstream in(log);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    for (int i = 0; i < 200 && said().find("video:") == std::string::npos; ++i)
        usleep(50'000);
    usleep(500'000);
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
        // write, and the game could still save.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        kill(child, SIGTERM);
        int status = 0;
        // The wait ends before the ROLLBACK below, so the lock is held for the whole of the game's
        // quit.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an orderly quit";
        const std::string output = said();
        EXPECT_NE(output.find("quitting with values the store refused"), std::string::npos) << output;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_EQ(Int(store, "i0"), 1) << "nothing was written over the lock";
}

TEST_F(LaunchTest, AStoreThatCannotBeWrittenAtStartIsRefusedNotPlayedWithout) {
    ASSERT_EQ(Launch("en_US.UTF-8").exitCode, 0);
    {
        // Another program holds the store's write lock: the game waits 2 s, then stops.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Launch() returns only when the program has ended, so the lock covers the whole start.
        // The run has to end by itself with 5, as nothing releases the lock meanwhile.
        const RunResult locked = Launch("en_US.UTF-8");
        EXPECT_EQ(locked.exitCode, 5) << locked.output;
        EXPECT_NE(locked.output.find("Another program is holding your profile " + store.string()),
                  std::string::npos)
            << locked.output;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_EQ(Int(store, "i0"), 1) << "nothing was written over the lock";

    // A read-only file (run without the power to ignore permissions when the tests run as root).
    fs::permissions(dataDir, fs::perms::all);
    fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const RunResult readOnly = RunZarn("en_US.UTF-8", "--headless --frames 5 --data-dir " + dataDir.string(),
                                       "SDL_VIDEODRIVER=offscreen HOME=" + dataDir.string(),
                                       geteuid() == 0 ? "runuser -u nobody --" : "");
    EXPECT_EQ(readOnly.exitCode, 5) << readOnly.output;
    EXPECT_NE(readOnly.output.find("read-only"), std::string::npos) << readOnly.output;
    EXPECT_NE(readOnly.output.find("--data-dir"), std::string::npos) << readOnly.output;
    EXPECT_EQ(Int(store, "i0"), 1);
    fs::permissions(store, fs::perms::owner_all);
}

TEST_F(LaunchTest, ProfileCommandPrintsCellsAndChangesNothing) {
    ASSERT_EQ(Launch("en_US.UTF-8").exitCode, 0);
    // The unchanged write time shows that the command left the file alone, and i0 still at 1 that
    // it was not counted as a launch.
    const auto before = fs::last_write_time(store);
    const RunResult report = RunZarn("en_US.UTF-8", "profile --data-dir " + dataDir.string());
    ASSERT_EQ(report.exitCode, 0) << report.output;
    for (const char* name :
         {"RunId", "AppVersion", "MeasureUnit", "Progress", "GhostTime", "LeftDailyRewards"})
        EXPECT_NE(report.output.find(name), std::string::npos) << name;
    EXPECT_EQ(fs::last_write_time(store), before);
    EXPECT_EQ(Int(store, "i0"), 1);
}

TEST_F(LaunchTest, NoDisplayIsAClearErrorNotACrash) {
    // A windowed start on a machine without any display server.
    const RunResult run = RunZarn("en_US.UTF-8", "--frames 2 --data-dir " + dataDir.string(),
                                  "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
}

TEST_F(LaunchTest, BadCommandLinesAreRefusedWithUsage) {
    // Each line must fail by itself and print the usage text, so one accepted by mistake is named
    // in the failure message.
    for (const char* args : {"--frames", "--frames zero", "--window 12", "--screenshot x.png", "--bogus"}) {
        const RunResult run = RunZarn("C", args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.output.find("usage: zarn"), std::string::npos) << args;
    }
    EXPECT_FALSE(fs::exists(dataDir)) << "nothing was created";
}

TEST_F(LaunchTest, InvalidContentStopsStartUpNamingTheFileAndField) {
    const fs::path content = dataDir / "content";
    // The program gets a private copy of the content, so the damage below never touches the source
    // tree.
    fs::create_directories(content);
    for (const char* file : {"cars.json", "maps.json", "lands.json", "input.json", "settings.json"})
        fs::copy_file(fs::path(ZARN_SOURCE_DIR) / "content" / file, content / file);
    std::string maps;
    {
        std::ifstream in(content / "maps.json");
        maps.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Only the first "times" key is renamed, to a name of equal length, so the file is still valid
    // JSON and lacks just that field. The error is therefore expected at maps[0]. If the key were
    // not found, replace() would throw and the test would fail.
    maps.replace(maps.find("\"times\""), 7, "\"tymes\"");
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the program starts.
    std::ofstream(content / "maps.json") << maps;

    const RunResult run = RunZarn("en_US.UTF-8", "--headless --frames 5 --data-dir " + dataDir.string(),
                                  "ZARN_CONTENT_DIR=" + content.string() + " SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("maps.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("maps[0].downhill.sectionA"), std::string::npos) << run.output;
}

} // namespace
