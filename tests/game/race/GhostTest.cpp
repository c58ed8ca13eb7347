// The ghost: its playback pattern, the window's curve, the segment timing of a replay, the fade by
// distance, and on the real race scene the recording from "Go", the choice of ghost at "Set" and the
// ghost car it shows.
#include "game/race/Ghost.h"

#include "game/catalogue/CarInfo.h"
#include "game/catalogue/CarModel.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderable.h"
#include "tests/game/race/RaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using Pattern = std::vector<std::uint8_t>;

/// A run along the x axis, one unit a sample: sample i is at x = i, so the window's curve is a line and
/// a position tells which sample the ghost has reached.
Ghost::File LineRun(int samples) {
    Ghost::File file;
    for (int i = 0; i < samples; ++i) {
        Ghost::Data d;
        d.posX = float(i);
        d.wheelY = float(i);
        file.route.push_back(d);
    }
    return file;
}

TEST(GhostPatternTest, MedalMultipliersGiveTheirPatterns) {
    struct Case {
        float multiplier;
        Pattern pattern;
    };
    const Case cases[] = {
        {1.09f, {11, 11, 11, 11, 11, 11, 11, 11, 11, 10}}, // silver: 109 steps every ten segments
        {1.04f, {11, 10, 11, 10, 10}},                     // gold: 52 steps every five segments
        {1.0f, {10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ghost::ComputePattern(c.multiplier), c.pattern) << c.multiplier;
}

TEST(GhostPatternTest, OnlySilverAndGoldSlowTheGhostDown) {
    using G = Preference::CarGhost;
    const G saved = Preference::carGhost;
    const struct {
        G preference;
        std::size_t length;
    } cases[] = {{G::Disabled, 1}, {G::Your, 1}, {G::Fastest, 1}, {G::Silver, 10}, {G::Gold, 5}, {G::Platinum, 1}};
    for (const auto& c : cases) {
        Preference::carGhost = c.preference;
        const Pattern pattern = Ghost::PatternOfPreference();
        EXPECT_EQ(pattern.size(), c.length) << int(c.preference);
        if (c.length == 1) {
            EXPECT_EQ(pattern, Pattern{10}) << int(c.preference);
        }
    }
    Preference::carGhost = saved;
}

TEST(GhostPartTest, TheCurvePassesThroughTheStoredPositions) {
    // Uneven points, so that only an exact interpolation lands on them.
    const float xs[] = {3.25f, -1.5f, 7.125f, 0.3f, 12.0f};
    const float ys[] = {0.1f, 0.7f, -2.2f, 5.5f, 1.0f};
    const float zs[] = {100.0f, 90.5f, 70.25f, 64.0f, 40.0f};
    for (int count = 2; count <= 5; ++count) {
        Ghost::GhostPart part;
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(part.Add({xs[i], ys[i], zs[i], 0, 0, 0, 1, 0}));
        for (int at = 0; at < 2; ++at) {
            const platform::Vector3 p = part.Position(float(at));
            EXPECT_EQ(p.x, xs[at]) << count << " samples, progress " << at;
            EXPECT_EQ(p.y, ys[at]) << count << " samples, progress " << at;
            EXPECT_EQ(p.z, zs[at]) << count << " samples, progress " << at;
        }
    }
    // Five points on a parabola: the curve between them is that parabola.
    Ghost::GhostPart parabola;
    for (int i = 0; i < 5; ++i)
        parabola.Add({float(i * i), 0, 0, 0, 0, 0, 1, 0});
    EXPECT_NEAR(parabola.Position(0.5f).x, 0.25f, 1e-5f);
    EXPECT_FALSE(parabola.Add({})) << "the window holds five samples";
}

TEST(GhostPartTest, RemoveShiftsTheWindowAndMovesTheSegmentOn) {
    Ghost::GhostPart part;
    for (int i = 0; i < 3; ++i) {
        Ghost::Data d;
        d.posX = float(i);
        d.wheelY = 10.0f * float(i);
        d.rotY = i == 2 ? 1.0f : 0.0f, d.rotW = i == 2 ? 0.0f : 1.0f; // the third turned half round
        part.Add(d);
    }
    ASSERT_TRUE(part.UpdateValues());
    ASSERT_TRUE(part.UpdateValues());
    EXPECT_FLOAT_EQ(part.WheelY(0.5f), 5.0f);
    ASSERT_TRUE(part.Remove());
    EXPECT_EQ(part.count, 2);
    EXPECT_EQ(part.xValues[0], 1.0f);
    EXPECT_EQ(part.xValues[1], 2.0f);
    EXPECT_FLOAT_EQ(part.WheelY(0), 10.0f);
    EXPECT_FLOAT_EQ(part.WheelY(1), 20.0f);
    // A quarter turn half way, of unit length.
    const platform::Quaternion half = part.Rotation(0.5f);
    EXPECT_NEAR(half.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(half.w, std::sqrt(0.5f), 1e-6f);
    EXPECT_FALSE(part.Remove()) << "no sample left for the segment's end";
    EXPECT_EQ(part.count, 1);
}

class GhostPlaybackTest : public testing::Test {
protected:
    void SetUp() override { platform::MainLoop::Reset(); }
    void TearDown() override { platform::MainLoop::Reset(); }
    Ghost& MakeGhost() { return platform::GameObject::Create("Race").AddComponent<Ghost>(); }

    /// Passes after "Set" until the window's oldest sample is `sample` (-1: the ghost never got there).
    static int PassesUntil(Ghost& ghost, float sample, int limit = 2000) {
        for (int passes = 0; passes < limit; ++passes) {
            if (ghost.ghostPart.xValues[0] == sample) return passes;
            if (!ghost.PlayStep()) return -1;
        }
        return -1;
    }
};

TEST_F(GhostPlaybackTest, SegmentsTakeThePatternsSteps) {
    struct Case {
        const char* name;
        Pattern pattern;
        int segments, steps;
    };
    const Case cases[] = {
        {"recorded pace", {10}, 1, 10},
        {"recorded pace", {10}, 7, 70},
        {"silver", Ghost::ComputePattern(1.09f), 10, 109},
        {"silver", Ghost::ComputePattern(1.09f), 20, 218},
        {"gold", Ghost::ComputePattern(1.04f), 5, 52},
        {"gold", Ghost::ComputePattern(1.04f), 10, 104},
    };
    for (const Case& c : cases) {
        Ghost& ghost = MakeGhost();
        ghost.updateDelays = c.pattern;
        ASSERT_TRUE(ghost.Play(LineRun(60)));
        // The first segment shown runs from sample 1 to 2; its first pass was at "Set" itself, so it
        // ends one step early. The ones after it take the pattern's steps.
        EXPECT_EQ(ghost.ghostPart.xValues[0], 1.0f) << c.name;
        ASSERT_EQ(PassesUntil(ghost, 2.0f), c.pattern[1 % c.pattern.size()] - 1) << c.name;
        EXPECT_EQ(PassesUntil(ghost, 2.0f + float(c.segments)), c.steps) << c.name << ", " << c.segments;
    }
}

TEST_F(GhostPlaybackTest, ARunThatRunsOutStopsQuietlyWithTheWindowShrinking) {
    Ghost& ghost = MakeGhost();
    EXPECT_FALSE(ghost.Play(LineRun(1))) << "one sample makes no segment";
    EXPECT_FALSE(ghost.IsPlaying());
    ASSERT_TRUE(ghost.Play(LineRun(8)));
    int passes = 1; // the one at "Set"
    while (ghost.PlayStep() && passes < 1000)
        ++passes;
    EXPECT_FALSE(ghost.IsPlaying());
    // Segments 1-2 (9 passes) to 6-7 (10 each), then the end of the samples.
    EXPECT_EQ(passes, 9 + 5 * 10 + 1);
    EXPECT_EQ(ghost.ghostPart.count, 1);
    EXPECT_EQ(ghost.ghostPart.xValues[0], 7.0f);
}

TEST_F(GhostPlaybackTest, AlphaGrowsWithTheDistanceAndIsAppliedOnlyWhenItChanges) {
    const struct {
        float distance, alpha;
    } cases[] = {{0, 0}, {2.5f, 0.5f}, {1, 0.2f}, {5, 1}, {40, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Ghost::Transparency(c.distance), c.alpha) << c.distance;

    Ghost& ghost = MakeGhost();
    auto paint = std::make_shared<platform::Material>();
    ghost.model.materials = {paint};
    ghost.SetTransparency(2.5f);
    EXPECT_FLOAT_EQ(paint->color.a, 0.5f);
    paint->color.a = 0.9f;
    ghost.SetTransparency(2.5f);
    EXPECT_FLOAT_EQ(paint->color.a, 0.9f) << "the same alpha again changes nothing";
    ghost.SetTransparency(0);
    EXPECT_FLOAT_EQ(paint->color.a, 0.0f);
}

TEST(GhostColorTest, TheGhostWearsAnyColourButThePlayersOwn) {
    platform::Random::InitState(7);
    int drawn[5] = {};
    for (int i = 0; i < 4000; ++i) {
        const int id = Ghost::ChooseColorVariant(5, 2);
        ASSERT_TRUE(id >= 0 && id < 5) << id;
        ++drawn[id];
    }
    EXPECT_EQ(drawn[2], 0);
    for (int id : {0, 1, 3, 4})
        EXPECT_NEAR(drawn[id], 1000, 150) << "colour " << id;
    EXPECT_EQ(Ghost::ChooseColorVariant(1, 0), 0) << "a single colour is the ghost's too";
    EXPECT_EQ(Ghost::ChooseColorVariant(2, 0), 1);
    EXPECT_EQ(Ghost::ChooseColorVariant(2, 1), 0);
}

// --- The real race scene ------------------------------------------------------------------------------

class GhostRaceTest : public racetest::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        savedPreference = Preference::carGhost;
    }
    void TearDown() override {
        Ghost::readFile = nullptr;
        Preference::carGhost = savedPreference;
        RaceFixture::TearDown();
    }
    static Ghost* ghost() { return controller() ? controller()->ghost.get() : nullptr; }

    /// Counts the physics steps from now on (and runs `each` in every one, before the world steps).
    void CountSteps(std::function<void(int)> each = nullptr) {
        auto world = platform::MainLoop::physicsStep;
        platform::MainLoop::physicsStep = [this, world, each](float dt) {
            ++steps;
            if (each) each(steps);
            if (world) world(dt);
        };
    }

    Preference::CarGhost savedPreference{};
    int steps = 0;
};

TEST_F(GhostRaceTest, AFinishInStep1000AfterGoLeaves101Samples) {
    Preference::carGhost = Preference::CarGhost::Disabled;
    Race(0, 0, 0, /*bot=*/true);
    UntilGo();
    // Go fell between two physics steps; the next one is the first after it.
    const Ghost::Data atGo = Ghost::Data::Of(*car());
    CountSteps([this](int step) {
        if (step == 1000) controller()->FinishRace();
    });
    ASSERT_TRUE(RunUntil([&] { return steps >= 1001; }, 4000));
    ASSERT_EQ(ghost()->recordRegister.size(), 101u);
    EXPECT_EQ(ghost()->recordRegister.front(), atGo);
    EXPECT_GE(ghost()->recordRegister.capacity(), 1024u);
    EXPECT_NE(ghost()->recordRegister[1], ghost()->recordRegister[2]) << "the bot drives on";
    // Saving while ghost files cannot be written yet is logged, never thrown.
    EXPECT_NO_THROW(ghost()->Save());
}

TEST_F(GhostRaceTest, ThePreferenceRecordAndMedalChooseTheGhost) {
    Race(0, 0, 0);
    const std::string own = Storage::DataPath() + Ghost::GetFileName(false) + ".bin";
    const std::string buildIn = Storage::DataPath() + Ghost::GetFileName(true) + ".bin";
    EXPECT_EQ(Ghost::GetFileName(true), "CarGhost/BuildIn/" + Info::MapName());
    EXPECT_EQ(Ghost::GetFileName(false), "CarGhost/Your/" + Info::MapName());

    using G = Preference::CarGhost;
    const struct Case {
        G preference;
        bool record, platinum, ownFile;
        const std::string* plays; // null: no ghost
        Pattern pattern;
    } cases[] = {
        {G::Disabled, true, true, true, nullptr, {10}},
        {G::Your, false, false, true, nullptr, {10}}, // no record: no ghost, whatever the folder holds
        {G::Your, true, false, true, &own, {10}},
        {G::Your, true, false, false, nullptr, {10}},
        {G::Fastest, true, false, true, &buildIn, {10}},
        {G::Fastest, true, true, true, &own, {10}},
        {G::Fastest, true, true, false, &buildIn, {10}}, // the own file fails: the built-in one
        {G::Silver, true, true, true, &buildIn, Ghost::ComputePattern(1.09f)},
        {G::Gold, false, false, false, &buildIn, Ghost::ComputePattern(1.04f)},
        {G::Platinum, true, true, true, &buildIn, {10}},
    };
    for (const Case& c : cases) {
        Preference::carGhost = c.preference;
        Progress::Map& entry = Info::Map();
        entry.SetRecord(c.record ? 30000 : 0);
        entry.medal.SetPlatinum(c.platinum);
        std::string played;
        Ghost::readFile = [&](const std::string& path) -> platform::Result<Ghost::File> {
            if (path == own && !c.ownFile) return platform::Error{"missing"};
            played = path;
            return LineRun(path == own ? 20 : 30);
        };
        // A fresh ghost for each case, as every race scene makes its own.
        Ghost& g = platform::GameObject::Create("Race").AddComponent<Ghost>();
        EXPECT_EQ(g.updateDelays, c.pattern) << int(c.preference);
        g.Play();
        EXPECT_EQ(g.IsPlaying(), c.plays != nullptr) << int(c.preference) << " record " << c.record;
        EXPECT_EQ(played, c.plays ? *c.plays : "") << int(c.preference) << " record " << c.record;
        platform::Object::Destroy(&g.gameObject());
    }
    Info::Map().SetRecord(0);
    Info::Map().medal.SetPlatinum(0);
}

TEST_F(GhostRaceTest, TheGhostPlaysFromSetAndItsCarFadesNearThePlayer) {
    Preference::Save(Preference::CarGhost::Platinum); // the race reads the stored preferences
    // The built-in run laid along the x axis from the player's start (1 unit a sample).
    platform::Vector3 origin;
    Ghost::readFile = [&](const std::string&) -> platform::Result<Ghost::File> {
        Ghost::File file = LineRun(400);
        for (Ghost::Data& d : file.route)
            d.posX += origin.x, d.posY = origin.y, d.posZ = origin.z;
        return file;
    };
    Race(0, 0, 0);
    Preference::SetCarColor(Info::carInfo->CarName(), 0); // the player's own colour
    origin = Ghost::Data::Of(*car()).Position();
    int atGo = -1;
    CountSteps([&](int step) {
        if (atGo < 0 && controller()->IsStarted()) atGo = step - 1;
    });
    ASSERT_TRUE(RunUntil([&] { return ghost()->IsPlaying(); }, 400)) << "plays from \"Set\"";
    steps = 0; // counted from "Set"
    EXPECT_EQ(ghost()->model.isSet, false) << "no ghost car before \"Go\"";
    UntilGo();
    ASSERT_TRUE(RunUntil([&] { return atGo >= 0; }, 10));
    EXPECT_EQ(atGo, 50) << "the countdown's 50 steps from \"Set\" to \"Go\"";
    Frames(30);

    // Pass k after "Set" shows segment 1-2 and on at progress (k + 1) / 10: (k + 1) / 10 samples on.
    ASSERT_TRUE(ghost()->model.isSet);
    platform::Transform* shown = ghost()->model.transform.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->position().x - origin.x, 1.0f + float(steps + 1) / 10.0f, 1e-3f);
    const float distance = platform::Vector3::Distance(shown->position(), Ghost::Data::Of(*car()).Position());
    ASSERT_FALSE(ghost()->model.materials.empty());
    for (const auto& material : ghost()->model.materials) {
        EXPECT_FLOAT_EQ(material->color.a, Ghost::Transparency(distance));
        EXPECT_EQ(material->renderMode(), platform::RenderMode::Transparent);
        EXPECT_TRUE(material->zWrite());
        EXPECT_EQ(material->GetFloat("_ZWrite"), 1.0f);
    }
    // A car to look at, not one to drive or hit: no car model behaviour, no collider.
    EXPECT_EQ(shown->gameObject().GetComponentInChildren<CarModel>(true), nullptr);
    EXPECT_TRUE(shown->gameObject().GetComponentsInChildren<platform::BoxCollider>(true).empty());
    EXPECT_EQ(ghost()->model.wheels.size(), 4u);
    // Its paint is its own and not the player's colour.
    const Skin& skin = Info::carInfo->CurrentSkin();
    if (skin.colorVariants.size() > 1) {
        const auto& primary = skin.colorVariants[0].primary;
        const auto* body = shown->gameObject().GetComponentInChildren<platform::Renderable>();
        ASSERT_NE(body, nullptr);
        bool painted = false;
        for (const auto& slot : body->sharedMaterials())
            if (slot && skin.paintwork.primary && slot->name == skin.paintwork.primary->name) {
                painted = true;
                EXPECT_NE(slot.get(), skin.paintwork.primary.get());
                EXPECT_FALSE(slot->color.r == primary.r && slot->color.g == primary.g && slot->color.b == primary.b);
            }
        EXPECT_TRUE(painted);
    }
}

TEST_F(GhostRaceTest, ARestartTakesTheGhostCarAwayAndPlaysAgainFromSet) {
    Preference::Save(Preference::CarGhost::Platinum);
    Ghost::readFile = [](const std::string&) -> platform::Result<Ghost::File> { return LineRun(400); };
    Race(0, 0, 0);
    UntilGo();
    Frames(5);
    ASSERT_TRUE(ghost()->model.isSet);
    const platform::Ref<platform::Transform> first = ghost()->model.transform;
    ASSERT_TRUE(first);
    start()->Restart();
    Frames(2);
    EXPECT_FALSE(first) << "the last run's ghost car is gone with its run";
    ASSERT_TRUE(RunUntil([&] { return ghost() && ghost()->IsPlaying(); }, 400));
    EXPECT_FALSE(ghost()->model.isSet);
    UntilGo();
    Frames(5);
    EXPECT_TRUE(ghost()->model.isSet);
    EXPECT_TRUE(ghost()->model.transform);
}

} // namespace
