// Live deltas: checkpoints every 50 units of road, the time a recorded run passed each of them from its
// samples, the text of a difference (real seconds, a symbol as well as a colour), and the HUD line shown
// for two seconds when the car passes a checkpoint in a real race.
#include "game/race/LiveDeltas.h"
#include "game/track/MapRoads.h"
#include "tests/game/race/RaceFixture.h"

#include "game/persistence/Preference.h"
#include "platform/os/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

/// A straight road along +Z, a sample every half unit.
std::vector<RoadSample> Straight(float length) {
    std::vector<RoadSample> road;
    for (float d = 0; d <= length; d += 0.5f) {
        RoadSample s;
        s.position = {0, 0, d};
        s.distance = d;
        road.push_back(s);
    }
    return road;
}

/// A run at `speed` units per second of game time, sampled as the recorder samples.
Ghost::File SteadyRun(float speed, int samples) {
    Ghost::File file;
    for (int k = 0; k < samples; ++k) {
        const float t = k == 0 ? 0 : float(10 * k - 1) * 0.014f;
        Ghost::Data d;
        d.posZ = speed * t;
        file.route.push_back(d);
    }
    return file;
}

TEST(LiveDeltas, CheckpointsLieEveryFiftyUnitsShortOfTheFinish) {
    EXPECT_EQ(LiveDeltas::Checkpoints(Straight(230)), (std::vector<float>{50, 100, 150, 200}));
    EXPECT_EQ(LiveDeltas::Checkpoints(Straight(220)), (std::vector<float>{50, 100, 150}));
    EXPECT_TRUE(LiveDeltas::Checkpoints(Straight(60)).empty());
}

TEST(LiveDeltas, ARunPassesEachCheckpointWhenItsSamplesSay) {
    const std::vector<RoadSample> road = Straight(300);
    const std::vector<float> at = LiveDeltas::Checkpoints(road); // 50 ... 250
    // 25 units a second: 50 units in 2 s = 2000 ms; the samples run out at 8.3 s (207 units).
    const std::vector<int> times = LiveDeltas::PassingTimes(SteadyRun(25, 60), road, at);
    ASSERT_EQ(times.size(), at.size());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(times[i], int(2000 * (i + 1)), 30) << at[i];
    EXPECT_EQ(times[4], -1) << "the run did not get to 250";
    EXPECT_TRUE(std::all_of(times.begin(), times.end(), [](int t) { return t == -1 || t > 0; }));
}

TEST(LiveDeltas, ADifferenceReadsInRealSecondsWithItsSymbol) {
    struct Case {
        int gameMs;
        const char* text;
    };
    for (const Case c : {Case{-294, "\u25BC -0.42"}, Case{770, "\u25B2 +1.10"}, Case{0, "= 0.00"},
                         Case{3, "= 0.00"}, Case{7000, "\u25B2 +10.00"}, Case{-70, "\u25BC -0.10"}})
        EXPECT_EQ(LiveDeltas::DeltaText(c.gameMs), c.text) << c.gameMs;
}

TEST(LiveDeltas, TheOptionIsOnUntilSwitchedOffAndIsKeptInTheSettingsFile) {
    const std::filesystem::path config = std::filesystem::path(::testing::TempDir()) / "zarn-live-deltas";
    std::filesystem::remove_all(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ASSERT_TRUE(platform::Settings::Load().ok());
    EXPECT_TRUE(LiveDeltas::Enabled());
    ASSERT_TRUE(LiveDeltas::SetEnabled(false).ok());
    EXPECT_FALSE(LiveDeltas::Enabled());
    ASSERT_TRUE(platform::Settings::Load().ok()); // as the next start reads it
    EXPECT_FALSE(LiveDeltas::Enabled());
    ASSERT_TRUE(LiveDeltas::SetEnabled(true).ok());
    EXPECT_TRUE(LiveDeltas::Enabled());
    unsetenv("XDG_CONFIG_HOME");
    (void)platform::Settings::Load();
    std::filesystem::remove_all(config);
}

class LiveDeltasRace : public racetest::RaceFixture {};

TEST_F(LiveDeltasRace, PassingACheckpointShowsTheDeltasForTwoSeconds) {
    Race(0, 0, 0, true);
    UntilGo();
    const TrackSection section = MapRoads::Section(0, 0);
    LiveDeltas& deltas = controller()->gameObject().AddComponent<LiveDeltas>();
    LiveDeltas::Against against;
    against.ghost = std::vector<int>(40, 0);     // a ghost that was everywhere at once: always behind it
    against.medal = std::vector<int>(40, 1 << 30); // a medal pace nobody misses: always ahead of it
    against.medalName = "Gold";
    deltas.Begin(*car(), *clock(), section.samples, against, *Library::ui->InGame(), 1408, 160);
    ASSERT_TRUE(RunUntil([&] { return deltas.Passed() == 1; }, 60 * 20)) << "the bot passed 50 units";
    EXPECT_EQ(deltas.GhostLine().rfind("GHOST   \u25B2 +", 0), 0u) << deltas.GhostLine();
    EXPECT_EQ(deltas.MedalLine().rfind("GOLD   \u25BC -", 0), 0u) << deltas.MedalLine();
    Frames(60 * 2 + 5);
    if (deltas.Passed() == 1) {
        EXPECT_EQ(deltas.GhostLine(), "") << "gone after two seconds";
    }
}

} // namespace

namespace {

TEST_F(LiveDeltasRace, ARaceAgainstTheSilverGhostShowsItAndTheFirstMedalsPace) {
    Race(0, 0, 0, true, false, [] { Preference::carGhost = Preference::CarGhost::Silver; });
    UntilGo();
    Frames(2);
    LiveDeltas* deltas = controller()->GetComponent<LiveDeltas>();
    ASSERT_TRUE(deltas) << "the built-in ghost plays, so the deltas watch it";
    ASSERT_TRUE(RunUntil([&] { return deltas->Passed() == 1; }, 60 * 20));
    // The bot against its own run played 1.09 times slower (the silver ghost): ahead of it.
    EXPECT_EQ(deltas->GhostLine().rfind("GHOST   \u25BC -", 0), 0u) << deltas->GhostLine();
    // No medal yet: bronze's pace, 1.2 times the platinum run: well ahead of it.
    EXPECT_EQ(deltas->MedalLine().rfind("BRONZE   \u25BC -", 0), 0u) << deltas->MedalLine();
}

TEST_F(LiveDeltasRace, NoDeltasInAFreeRide) {
    Race(0, 0, 0, true, true);
    UntilGo();
    Frames(2);
    EXPECT_FALSE(controller()->GetComponent<LiveDeltas>());
}

} // namespace
