// Every way start-up can fail, made real and run through the real program: the exit code of its kind, the
// words a person reads (what went wrong, what to do, the file or folder), and for what the game lives with
// (no sound, a missing built-in ghost, a server address it cannot use) that it reached its menu or race.
#include "ZarnProcess.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int exitOk = 0, exitUsage = 2, exitInstall = 3, exitGraphics = 4, exitProfile = 5, exitRunning = 6,
              exitSettings = 7;

/// Runs a command as the unprivileged user when the tests run as root, whom permissions do not stop.
std::string Unprivileged() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

/// The run counter the menu's controller writes at an orderly quit: the menu was reached (-1: no such row).
long long RunCounter(const fs::path& store) {
    long long value = -1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'i0'", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

/// One case's folder: a copy of the content to break, a profile folder, an empty configuration folder (the
/// developer's own settings stay out of it).
struct Place {
    fs::path root, content, profile, config;
};

/// What a case runs: the environment and arguments, and who runs it.
struct Launch {
    std::string environment = "SDL_VIDEODRIVER=offscreen";
    std::string args = "--headless --frames 5";
    std::string asUser;
    bool skip = false; ///< the machine cannot make this failure real (said in `why`)
    std::string why;
};

void EditJson(const fs::path& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j = nlohmann::json::parse(ReadText(file));
    change(j);
    WriteText(file, j.dump(1));
}

struct StartupCase {
    const char* name;
    std::function<Launch(const Place&)> prepare;
    int exitCode;
    /// Words the output must hold; "{content}", "{profile}" and "{config}" stand for the case's folders.
    std::vector<std::string> says;
    bool reachesMenu = false; ///< non-fatal: the menu ran and quit in order
    std::vector<std::string> neverSays = {};
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const StartupCase& startupCase, std::ostream* out) {
    *out << startupCase.name;
}

std::string Expand(std::string text, const Place& place) {
    const std::pair<const char*, std::string> names[] = {{"{content}", place.content.string()},
                                                         {"{profile}", place.profile.string()},
                                                         {"{config}", place.config.string()}};
    for (const auto& [name, value] : names)
        for (std::size_t at; (at = text.find(name)) != std::string::npos;)
            text.replace(at, std::string_view(name).size(), value);
    return text;
}

Launch Plain(const Place&) {
    return {};
}

Launch WithEnvironment(std::string environment) {
    Launch launch;
    launch.environment += " " + environment;
    return launch;
}

const StartupCase cases[] = {
    // Graphics: Mesa told to offer less than the game needs (the context's own version is checked too).
    {"GlTwoOneAndEsTwo",
     [](const Place&) {
         return WithEnvironment("MESA_GL_VERSION_OVERRIDE=2.1 MESA_GLES_VERSION_OVERRIDE=2.0");
     },
     exitGraphics,
     {"graphics driver offers OpenGL 2.1", "needs OpenGL 3.3 or OpenGL ES 3.0", "Update the graphics driver",
      "LIBGL_ALWAYS_SOFTWARE=1", "Detail: cannot open a window"}},
    {"GlThreeTwoAndEsTwo",
     [](const Place&) {
         return WithEnvironment("MESA_GL_VERSION_OVERRIDE=3.2 MESA_GLES_VERSION_OVERRIDE=2.0");
     },
     exitGraphics,
     {"graphics driver offers OpenGL 3.2", "needs OpenGL 3.3 or OpenGL ES 3.0"}},
    {"NoDisplay",
     [](const Place&) {
         Launch launch;
         launch.environment = "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11";
         launch.args = "--frames 5";
         return launch;
     },
     exitGraphics,
     {"no display", "--headless"}},
    // Sound: OpenAL Soft told to use a driver it does not have.
    {"NoSoundDevice",
     [](const Place&) {
         Launch launch = WithEnvironment("ALSOFT_DRIVERS=no-such-driver");
         launch.args =
             "--frames 5"; // a windowed run (offscreen) opens the real device; headless runs are silent
         return launch;
     },
     exitOk,
     {"No sound device could be opened", "plays without sound", "ALSOFT_DRIVERS=no-such-driver"},
     true},
    // The game's own files.
    {"ContentFolderMissing",
     [](const Place& p) {
         fs::remove_all(p.content);
         return Plain(p);
     },
     exitInstall,
     {"installed files are missing or damaged", "Reinstall Zarn",
      "the content folder {content} does not exist"}},
    {"CatalogueFileMissing",
     [](const Place& p) {
         fs::remove(p.content / "cars.json");
         return Plain(p);
     },
     exitInstall,
     {"installed files are missing or damaged", "Reinstall Zarn", "{content}/cars.json"}},
    {"InputFileMissing",
     [](const Place& p) {
         fs::remove(p.content / "input.json");
         return Plain(p);
     },
     exitInstall,
     {"installed files are missing or damaged", "{content}/input.json"}},
    {"CatalogueFileNotJson",
     [](const Place& p) {
         WriteText(p.content / "lands.json", "{\"lands\": [");
         return Plain(p);
     },
     exitInstall,
     {"installed files are missing or damaged", "{content}/lands.json: not valid JSON"}},
    {"DefaultSettingsNotJson",
     [](const Place& p) {
         WriteText(p.content / "settings.json", "{\"webBaseAddress\": ");
         return Plain(p);
     },
     exitInstall,
     {"installed files are missing or damaged", "{content}/settings.json is not valid JSON"}},
    {"CarWithoutSkins",
     [](const Place& p) {
         EditJson(p.content / "cars.json",
                  [](nlohmann::json& j) { j["cars"][0]["skins"] = nlohmann::json::array(); });
         return Plain(p);
     },
     exitInstall,
     {"installed files are missing or damaged",
      "{content}/cars.json: cars[0].skins: expected 1 to 4 entries"}},
    {"RoadOfAnotherLand",
     [](const Place& p) {
         EditJson(p.content / "maps.json", [](nlohmann::json& j) { j["roads"][1]["land"] = "Atlantis"; });
         return Plain(p);
     },
     exitInstall,
     {"{content}/maps.json: roads[1].land: \"Atlantis\" is not the land of this place"}},
    {"MapWithAnUnknownCar",
     [](const Place& p) {
         EditJson(p.content / "maps.json",
                  [](nlohmann::json& j) { j["maps"][0]["downhill"]["car"] = "Nobody"; });
         return Plain(p);
     },
     exitInstall,
     {"{content}/maps.json: maps[0].downhill.car: no car has the key \"Nobody\""}},
    {"BuiltInGhostMissing",
     [](const Place& p) {
         Launch launch = WithEnvironment("ZARN_STREAMING_ASSETS=" + (p.root / "no-assets").string());
         // The ghost is chosen at "Set", before "Go"; 200 frames reach it.
         launch.args = "--headless --no-draw --frames 200 --race 0 down A --bot";
         return launch;
     },
     exitOk,
     {"The built-in ghost of AuberonDA is missing", "the race runs without it", "reinstall Zarn"}},
    // A name the catalogue does not have is the command line's fault, not the installation's.
    {"TrackSandboxOfAnUnknownMap",
     [](const Place&) {
         Launch launch;
         launch.args += " --sandbox track --map Nowhere";
         return launch;
     },
     exitUsage,
     {"no map 'Nowhere' (known: 0 Auberon"},
     false,
     {"installed files"}},
    // The profile.
    {"ProfileFolderUnderAFile",
     [](const Place& p) {
         WriteText(p.root / "a-file", "not a folder");
         Launch launch;
         launch.args += " --data-dir " + (p.root / "a-file" / "profile").string();
         return launch;
     },
     exitProfile,
     {"cannot write to its profile folder", "a-file/profile", "rather than play without saving",
      "--data-dir"}},
    {"ProfileFolderReadOnly",
     [](const Place& p) {
         fs::create_directories(p.profile);
         fs::permissions(p.profile, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
         Launch launch;
         launch.asUser = Unprivileged();
         return launch;
     },
     exitProfile,
     {"cannot write to its profile folder {profile}", "rather than play without saving", "--data-dir"}},
    {"ProfileStoreReadOnly",
     [](const Place& p) {
         Launch launch;
         launch.asUser = Unprivileged();
         // A profile made by a first run, then its store (only) made read-only.
         fs::create_directories(p.profile);
         fs::permissions(p.profile, fs::perms::all);
         (void)e2etest::RunZarnWith(launch.environment + " HOME=" + p.root.string() + " XDG_CONFIG_HOME=" +
                                        p.config.string() + " ZARN_CONTENT_DIR=" + p.content.string(),
                                    launch.args + " --data-dir " + p.profile.string(), launch.asUser);
         fs::permissions(p.profile / "prefs.sqlite",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return launch;
     },
     exitProfile,
     {"cannot write to its profile folder {profile}", "{profile}/prefs.sqlite: the file is read-only"}},
    {"ProfileStoreDamaged",
     [](const Place& p) {
         std::string junk(6000, '\0');
         for (std::size_t i = 0; i < junk.size(); ++i)
             junk[i] = char((i * 2654435761u) >> 13);
         WriteText(p.profile / "prefs.sqlite", junk);
         return Plain(p);
     },
     exitProfile,
     {"Your profile {profile}/prefs.sqlite is damaged", "left the file exactly as it is",
      "prefs.sqlite.broken", "not a database"}},
    {"DiskFull",
     [](const Place& p) {
         Launch launch;
         fs::create_directories(p.profile);
         if (geteuid() != 0 || mount("tmpfs", p.profile.c_str(), "tmpfs", 0, "size=64k") != 0) {
             launch.skip = true;
             launch.why = "a full disk is made with a small tmpfs, which needs root and mount";
             return launch;
         }
         WriteText(p.profile / "filler", std::string(64 * 1024, 'x')); // fills it; the write stops at the end
         launch.args += " --data-dir " + (p.profile / "inner").string();
         return launch;
     },
     exitProfile,
     {"The disk that holds your profile folder {profile}/inner is full", "Free some space", "--data-dir"}},
    // Settings.
    {"UserSettingsNotJson",
     [](const Place& p) {
         WriteText(p.config / "zarn" / "settings.json", "{\"fullscreen\": tru}");
         return Plain(p);
     },
     exitSettings,
     {"Your settings file cannot be used", "{config}/zarn/settings.json is not valid JSON"}},
    {"EnvironmentSettingOfTheWrongType",
     [](const Place&) { return WithEnvironment("ZARN_WINDOW_WIDTH=wide"); },
     exitSettings,
     {"ZARN_ setting in the environment", "ZARN_WINDOW_WIDTH is not an integer"}},
    // The server's address: the game starts offline, and says so when the address cannot serve at all.
    {"ServerAddressNotAUrl",
     [](const Place&) { return WithEnvironment("ZARN_WEB_BASE_ADDRESS=127.0.0.1:8787"); },
     exitOk,
     {"The server address \"127.0.0.1:8787\" is not a web address", "webBaseAddress setting",
      "the environment variable ZARN_WEB_BASE_ADDRESS", "plays offline"},
     true},
    {"ServerAddressOfAnotherScheme",
     [](const Place& p) {
         WriteText(p.config / "zarn" / "settings.json", "{\"webBaseAddress\": \"ftp://zarn.example.com\"}");
         return Plain(p);
     },
     exitOk,
     {"uses the scheme ftp", "from {config}/zarn/settings.json", "plays offline"},
     true},
    // A well-formed address that does not answer is the connection status's business, not start-up's.
    {"ServerHostThatDoesNotResolve",
     [](const Place&) { return WithEnvironment("ZARN_WEB_BASE_ADDRESS=http://zarn.invalid"); },
     exitOk,
     {},
     true,
     {"server address"}},
    {"ServerPortThatRefuses",
     [](const Place&) { return WithEnvironment("ZARN_WEB_BASE_ADDRESS=http://127.0.0.1:1"); },
     exitOk,
     {},
     true,
     {"server address"}},
};

class StartupErrors : public ::testing::TestWithParam<StartupCase> {
protected:
    void SetUp() override {
        place.root =
            fs::temp_directory_path() / ("zarn-startup-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(place.root);
        place.content = place.root / "content";
        place.profile = place.root / "profile";
        place.config = place.root / "config";
        fs::create_directories(place.root);
        fs::copy(fs::path(ZARN_SOURCE_DIR) / "content", place.content, fs::copy_options::recursive);
    }
    void TearDown() override {
        umount(place.profile.c_str()); // the full disk's tmpfs, when there is one
        std::error_code ignored;
        fs::permissions(place.profile, fs::perms::all, ignored);
        fs::remove_all(place.root, ignored);
    }
    Place place;
};

TEST_P(StartupErrors, SaysWhatWentWrongAndWhatToDo) {
    const StartupCase& c = GetParam();
    const Launch launch = c.prepare(place);
    if (launch.skip) GTEST_SKIP() << launch.why;
    std::string args = launch.args;
    if (args.find("--data-dir") == std::string::npos) args += " --data-dir " + place.profile.string();
    const std::string environment = launch.environment + " HOME=" + place.root.string() +
                                    " XDG_CONFIG_HOME=" + place.config.string() +
                                    " ZARN_CONTENT_DIR=" + place.content.string();
    const e2etest::ZarnRun run = e2etest::RunZarnWith(environment, args, launch.asUser);
    if (std::string_view(c.name).starts_with("Gl") && run.exitCode == exitOk)
        GTEST_SKIP() << "the graphics driver does not take Mesa's version overrides:\n" << run.output;

    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    for (const std::string& words : c.says)
        EXPECT_NE(run.output.find(Expand(words, place)), std::string::npos) << Expand(words, place) << "\n"
                                                                            << run.output;
    for (const std::string& words : c.neverSays)
        EXPECT_EQ(run.output.find(words), std::string::npos) << words << "\n" << run.output;
    if (c.exitCode > exitUsage) {
        // A fatal failure reads: what went wrong, what the game did, what to do, then the detail.
        const std::size_t problem = run.output.find("zarn: error: ");
        const std::size_t remedy = run.output.find("zarn:   What to do: ");
        const std::size_t detail = run.output.find("zarn:   Detail: ");
        EXPECT_NE(problem, std::string::npos) << run.output;
        EXPECT_LT(problem, remedy) << run.output;
        EXPECT_LT(remedy, detail) << run.output;
        EXPECT_NE(detail, std::string::npos) << run.output;
    } else if (c.exitCode == exitOk) {
        EXPECT_EQ(run.output.find("zarn: error"), std::string::npos) << run.output;
    }
    if (c.reachesMenu) {
        EXPECT_EQ(RunCounter(place.profile / "prefs.sqlite"), 1) << "the menu ran and quit in order";
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, StartupErrors, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<StartupCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(StartupErrorsDamagedStore, TheFileIsLeftExactlyAsItWas) {
    const fs::path dir = fs::temp_directory_path() / ("zarn-startup-damaged-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string junk = "not a profile at all, but somebody's bytes\n";
    WriteText(dir / "prefs.sqlite", junk);
    const e2etest::ZarnRun run = e2etest::RunZarn("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, exitProfile) << run.output;
    EXPECT_EQ(ReadText(dir / "prefs.sqlite"), junk);
    for (const char* beside : {"prefs.sqlite-wal", "prefs.sqlite-journal"})
        EXPECT_FALSE(fs::exists(dir / beside)) << beside;
    fs::remove_all(dir);
}

TEST(StartupErrorsSecondCopy, IsToldTheGameIsAlreadyRunning) {
    const fs::path dir = fs::temp_directory_path() / ("zarn-startup-twice-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const std::string zarn = std::string(ZARN_BIN_DIR) + "/zarn", data = dir.string();
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        execl(zarn.c_str(), "zarn", "--headless", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first copy holds the profile once its lock names it.
    for (int i = 0; i < 200 && ReadText(dir / "zarn.lock") != std::to_string(first) + "\n"; ++i)
        usleep(50'000);
    ASSERT_EQ(ReadText(dir / "zarn.lock"), std::to_string(first) + "\n");

    const e2etest::ZarnRun second = e2etest::RunZarn("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(second.exitCode, exitRunning) << second.output;
    const std::string said[] = {"already running with the profile " + dir.string(),
                                "This second copy stopped", "--data-dir",
                                "locked by process " + std::to_string(first)};
    for (const std::string& words : said)
        EXPECT_NE(second.output.find(words), std::string::npos) << words << "\n" << second.output;

    // Once its menu has made the profile's folders, the first copy is asked to quit.
    for (int i = 0; i < 200 && !fs::is_directory(dir / "Data" / "CarGhost" / "Your"); ++i)
        usleep(50'000);
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the first copy plays on and quits in order";
    EXPECT_EQ(RunCounter(dir / "prefs.sqlite"), 1);
    // Once it is gone, the profile is free again.
    EXPECT_EQ(e2etest::RunZarn("--headless --frames 5 --data-dir " + dir.string()).exitCode, exitOk);
    fs::remove_all(dir);
}

} // namespace
