// Kills: the real program on a tour (`zarn --tour`, the bot racing through the real menus) is killed with
// SIGKILL at random moments: during a race, the summary, the account window's award animation, right after
// a settings change and in the quit sequence. After each kill the next start must open, and every record,
// medal, point of experience, own ghost and setting the tour's lines said the game had shown before the kill
// must be in the profile (read with `zarn profile`; ghost files with the game's own reader).
//
// Power cuts: the same with the profile on an ext4 image of its own behind a loop device. At the kill the
// device's blocks are copied with direct reads, so the copy holds what had reached the disk and nothing
// still in the page cache: as if the power had gone. The copy is mounted (its journal replayed) and must
// hold everything shown. Needs root and loop devices; skipped without them.
//
// The moments are drawn from a seeded generator; the seed is printed and ZARN_KILL_SEED replays it. The
// number of kills is the build's (a short form in the default tests, 100 under the long label).
#include "game/race/Ghost.h"
#include "tests/e2e/TourRun.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <string>

#ifndef ZARN_KILLS
#define ZARN_KILLS 6
#endif
#ifndef ZARN_POWER_CUTS
#define ZARN_POWER_CUTS 2
#endif
// The long form's tests have names of their own, so that ctest keeps both forms apart.
#if ZARN_KILLS >= 100
#define ZARN_KILL_SUITE LongKills
#else
#define ZARN_KILL_SUITE Kills
#endif

namespace fs = std::filesystem;
using e2etest::Earned;
using e2etest::TourRun;

namespace {

/// The moments a kill is aimed at: the line that opens the moment, how many of them to let pass first and
/// the longest wait after it (milliseconds of real time; for a race, 0: nine tenths of the last race seen,
/// as long as races take in this build).
struct KillMoment {
    const char* name;
    const char* line;
    int skipUpTo;
    int delayUpTo;
    int tourRaces; ///< the tour's length (the quit comes after it)
};

constexpr KillMoment moments[] = {
    {"during a race", "tour: race \\S+ (started|restarted)", 2, 0, 0},
    {"during the summary", "tour: summary shown", 2, 10, 0},
    {"during the award animation", "tour: awards playing", 1, 10, 0},
    {"right after a settings change", "tour: settings changed", 0, 5, 0},
    {"in the quit sequence", "tour: quit", 0, 8, 1},
};

unsigned Seed() {
    if (const char* fixed = std::getenv("ZARN_KILL_SEED")) return unsigned(std::strtoul(fixed, nullptr, 10));
    return std::random_device{}();
}

std::string Shell(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

/// Everything `shown` says was earned is in the profile of `dataDir`, and the profile's start opens.
/// Failures name `where` (the kill, its seed and its moment).
void ExpectKept(Earned& shown, const fs::path& dataDir, const std::string& where) {
    // The next start opens and reaches the menu.
    TourRun start({"--headless", "--no-draw", "--frames", "20", "--data-dir", dataDir.string()});
    const int status = start.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where << ": the next start\n" << start.Text();

    TourRun report({"profile", "--data-dir", dataDir.string()});
    const int reported = report.Wait();
    ASSERT_TRUE(WIFEXITED(reported) && WEXITSTATUS(reported) == 0) << where << "\n" << report.Text();
    const std::string text = report.Text();
    const Earned held = Earned::FromProfile(text);
    EXPECT_GE(held.exp, shown.exp) << where << ": experience\n" << text;
    // A change cut short by the kill may or may not have been stored; what the profile holds then is what
    // later checks expect.
    if (shown.measureUnitChanging >= 0 && held.measureUnit == shown.measureUnitChanging)
        shown.measureUnit = held.measureUnit;
    shown.measureUnitChanging = -1;
    if (shown.measureUnit >= 0) {
        EXPECT_EQ(held.measureUnit, shown.measureUnit) << where << ": speed unit\n" << text;
    }
    for (const auto& [key, section] : shown.sections) {
        const auto it = held.sections.find(key);
        ASSERT_NE(it, held.sections.end()) << where << ": " << key << " is gone\n" << text;
        EXPECT_GT(it->second.record, 0) << where << ": " << key;
        EXPECT_LE(it->second.record, section.record) << where << ": " << key << " record";
        EXPECT_GE(it->second.medals, section.medals) << where << ": " << key << " medals";
        if (section.ghost == 0) continue;
        EXPECT_GT(it->second.ghost, 0) << where << ": " << key << " own ghost score";
        EXPECT_LE(it->second.ghost, section.ghost) << where << ": " << key << " own ghost score";
        // The ghost file is there and reads; its length is the run of its score.
        const fs::path file = dataDir / "Data" / "CarGhost" / "Your" / (section.file + ".bin");
        const platform::Result<Ghost::File> ghost = Ghost::File::Read(file.string());
        ASSERT_TRUE(ghost) << where << ": " << key << " own ghost " << file << ": " << ghost.error();
        EXPECT_NEAR(ghost->Duration(), it->second.ghost, 1000) << where << ": " << key << " ghost length";
    }
}

/// The last tour line the program wrote opened `moment`: the kill came before the moment was over.
bool LastTourLineIs(const std::string& log, const KillMoment& moment) {
    const std::size_t at = log.rfind("tour: ");
    if (at == std::string::npos) return false;
    return std::regex_search(log.substr(at, log.find('\n', at) - at), std::regex(moment.line));
}

/// One tour killed at `moment`: what it had shown (added to `shown`). `onKill` runs at the kill moment
/// (the process still there); false when the moment never came.
/// How long the last race took from its start line to its summary (milliseconds; 1000 before any).
int raceMilliseconds = 1000;

void MeasureRaces(const TourRun& run) {
    static const std::regex start("tour: race \\S+ (started|restarted)");
    double startedAt = -1;
    for (std::size_t i = 0; i < run.Lines().size(); ++i) {
        if (std::regex_search(run.Lines()[i], start)) startedAt = run.Times()[i];
        if (startedAt >= 0 && run.Lines()[i].rfind("tour: summary shown", 0) == 0) {
            raceMilliseconds = std::max(50, int(1000 * (run.Times()[i] - startedAt)));
            startedAt = -1;
        }
    }
}

template <class OnKill>
bool TourUntilKilled(const fs::path& dataDir, const KillMoment& moment, std::mt19937& random, Earned& shown,
                     std::string& log, OnKill&& onKill) {
    TourRun tour({"--headless", "--no-draw", "--tour", std::to_string(moment.tourRaces), "--data-dir",
                  dataDir.string()});
    if (!tour.Started()) return false;
    const std::regex line(moment.line);
    const int skip = std::uniform_int_distribution<int>(0, moment.skipUpTo)(random);
    bool reached = true;
    for (int i = 0; i <= skip && reached; ++i)
        reached = tour.WaitFor(line, 240).has_value();
    const int delayUpTo = moment.delayUpTo > 0 ? moment.delayUpTo : raceMilliseconds * 9 / 10;
    if (reached) tour.Linger(std::uniform_int_distribution<int>(0, delayUpTo)(random));
    onKill(tour);
    tour.Wait();
    MeasureRaces(tour);
    // Every line the program wrote came before its death.
    shown.Add(tour.Lines());
    log = tour.Text();
    return reached;
}

class ZARN_KILL_SUITE : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder);
    }
    const fs::path folder = fs::temp_directory_path() / ("zarn-kills-" + std::to_string(getpid()));
};

TEST_F(ZARN_KILL_SUITE, NoKillLosesWhatTheGameHadShown) {
    const unsigned seed = Seed();
    std::printf("kills: %d, seed %u (ZARN_KILL_SEED=%u replays them)\n", ZARN_KILLS, seed, seed);
    std::mt19937 random(seed);
    const fs::path dataDir = folder / "profile";
    Earned shown;
    int byMoment[std::size(moments)] = {}, landed[std::size(moments)] = {};
    // The moments in turn from a random one, so that even a few kills meet each of them.
    const std::size_t first = std::uniform_int_distribution<std::size_t>(0, std::size(moments) - 1)(random);
    for (int kill = 0; kill < ZARN_KILLS && !HasFatalFailure(); ++kill) {
        const std::size_t which = (first + std::size_t(kill)) % std::size(moments);
        const KillMoment& moment = moments[which];
        const std::string where =
            "kill " + std::to_string(kill + 1) + " " + moment.name + " (seed " + std::to_string(seed) + ")";
        std::string log;
        const bool reached =
            TourUntilKilled(dataDir, moment, random, shown, log, [](TourRun& tour) { tour.Signal(SIGKILL); });
        ASSERT_TRUE(reached) << where << ": the moment never came\n" << log;
        ++byMoment[which];
        if (LastTourLineIs(log, moment)) ++landed[which];
        const bool failedBefore = HasFailure();
        ExpectKept(shown, dataDir, where);
        if (HasFailure() && !failedBefore) std::printf("%s: the tour's output\n%s", where.c_str(), log.c_str());
    }
    for (std::size_t i = 0; i < std::size(moments); ++i)
        std::printf("kills %s: %d (%d before the tour's next line)\n", moments[i].name, byMoment[i], landed[i]);
    EXPECT_GT(shown.sections.size(), 0u) << "the tours finished no race";
}

/// A loop device with an ext4 file system of its own, mounted; all undone at the end.
class LoopDisk {
public:
    explicit LoopDisk(const fs::path& folder) : image(folder / "disk.img"), mountPoint(folder / "disk") {
        fs::create_directories(mountPoint);
        Shell("truncate -s 96M " + image.string() + " && mkfs.ext4 -q -F " + image.string());
        device = Shell("losetup --find --show " + image.string());
        while (!device.empty() && (device.back() == '\n' || device.back() == ' ')) device.pop_back();
        if (device.rfind("/dev/loop", 0) != 0) {
            why = "losetup: " + device;
            device.clear();
            return;
        }
        // Dirty pages stay in memory for the kernel's usual half minute; only what the game synced is on
        // the device before that.
        const std::string mounted = Shell("mount -t ext4 " + device + " " + mountPoint.string() + " && echo mounted");
        if (mounted.find("mounted") == std::string::npos) why = "mount: " + mounted;
    }
    ~LoopDisk() {
        Shell("umount " + mountPoint.string());
        if (!device.empty()) Shell("losetup -d " + device);
    }
    bool Usable() const { return !device.empty() && why.empty(); }
    const std::string& Why() const { return why; }
    const fs::path& Root() const { return mountPoint; }

    /// The device's blocks as they are on it now (direct reads: nothing from the page cache) into a new
    /// image, mounted (its journal replayed) at `at`. "" or the fault.
    std::string CopyTo(const fs::path& copy, const fs::path& at) const {
        const std::string dd = Shell("dd if=" + device + " of=" + copy.string() + " bs=1M iflag=direct status=none && echo copied");
        if (dd.find("copied") == std::string::npos) return "dd: " + dd;
        fs::create_directories(at);
        const std::string mounted = Shell("mount -t ext4 -o loop " + copy.string() + " " + at.string() + " && echo mounted");
        return mounted.find("mounted") == std::string::npos ? "mount of the copy: " + mounted : "";
    }

private:
    fs::path image, mountPoint;
    std::string device, why;
};

TEST_F(ZARN_KILL_SUITE, APowerCutKeepsWhatTheGameHadShown) {
    if (geteuid() != 0) GTEST_SKIP() << "power cuts need root (a loop device and mounts)";
    LoopDisk disk(folder);
    if (!disk.Usable()) GTEST_SKIP() << "no loop device here: " << disk.Why();
    const unsigned seed = Seed();
    std::printf("power cuts: %d, seed %u (ZARN_KILL_SEED=%u replays them)\n", ZARN_POWER_CUTS, seed, seed);
    std::mt19937 random(seed);
    const fs::path dataDir = disk.Root() / "profile";
    Earned shown;
    const std::size_t first = std::uniform_int_distribution<std::size_t>(0, std::size(moments) - 1)(random);
    for (int cut = 0; cut < ZARN_POWER_CUTS && !HasFatalFailure(); ++cut) {
        const KillMoment& moment = moments[(first + std::size_t(cut)) % std::size(moments)];
        const std::string where =
            "power cut " + std::to_string(cut + 1) + " " + moment.name + " (seed " + std::to_string(seed) + ")";
        const fs::path copy = folder / ("cut" + std::to_string(cut) + ".img");
        const fs::path copyRoot = folder / ("cut" + std::to_string(cut));
        std::string log, copied = "not taken";
        // The program stops where it is; the disk as it is then is the copy; then it dies.
        const bool reached = TourUntilKilled(dataDir, moment, random, shown, log, [&](TourRun& tour) {
            tour.Signal(SIGSTOP);
            copied = disk.CopyTo(copy, copyRoot);
            tour.Signal(SIGKILL);
        });
        ASSERT_TRUE(reached) << where << ": the moment never came\n" << log;
        ASSERT_EQ(copied, "") << where;
        const bool failedBefore = HasFailure();
        ExpectKept(shown, copyRoot / "profile", where + " on the disk's copy");
        if (HasFailure() && !failedBefore) std::printf("%s: the tour's output\n%s", where.c_str(), log.c_str());
        Shell("umount " + copyRoot.string());
        fs::remove(copy);
    }
}

} // namespace
