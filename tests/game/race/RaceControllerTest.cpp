// The race controller on the real race scene: the clock runs from "Go" only, damage adds up to one and
// costs power, the pause stops time, the finish is taken once, and a restart builds the run again on the
// open map without loading it.
#include "tests/game/race/RaceFixture.h"

#include "game/catalogue/MapInitializer.h"
#include "game/race/CameraController.h"
#include "game/menu/AccountWindows.h"
#include "game/persistence/Progress.h"
#include "game/race/Menu.h"
#include "game/race/Summary.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace {

using racetest::RaceFixture;

class RaceControllerTest : public RaceFixture {};

// The clock gains 0.02 with each physics step, so the test counts steps by what the clock gains,
// frame by frame, and compares the score with that count.
TEST_F(RaceControllerTest, TheClockStandsThroughTheCountdownAndCountsPhysicsStepsFromGo) {
    Race(0, 0, 0);
    Frames(30);
    ASSERT_FALSE(controller()->IsStarted());
    EXPECT_EQ(clock()->GetScore(), 0);
    EXPECT_EQ(Library::ui->timerText->text, "00:00.00");
    UntilGo();
    const float atGo = clock()->time;
    EXPECT_LE(atGo, 0.02f); // "Go" and at most the step that followed it
    int steps = 0;
    const float before = clock()->time;
    for (int i = 0; i < 120; ++i) {
        const float t = clock()->time;
        Frames(1);
        // Rounding matters here: a gain stored as slightly less than 0.02 would be cut down to no
        // step at all. Some frames gain nothing, as 120 frames share 100 steps.
        steps += int(std::lrint((clock()->time - t) / 0.02f));
    }
    // The steps taken up to "Go" are added to those counted since, because the score covers the
    // clock's whole run.
    EXPECT_EQ(clock()->GetScore(), Timer::ScoreOfSteps(int(std::lrint(before / 0.02f)) + steps));
    EXPECT_EQ(steps, 100); // two real seconds at 60 frames a second
}

TEST_F(RaceControllerTest, DamageAddsUpToOneAndLeavesSevenTenthsOfThePower) {
    Race(0, 0, 0);
    UntilGo();
    controller()->DamageCar(0.6f);
    EXPECT_FLOAT_EQ(controller()->carDamage, 0.6f);
    // The two hits sum to 1.2, and the damage has to stop at 1. Power and tint are then those of a
    // fully damaged car.
    controller()->DamageCar(0.6f);
    EXPECT_FLOAT_EQ(controller()->carDamage, 1.0f);
    EXPECT_FLOAT_EQ(car()->power, 0.7f);
    const platform::Color tint = Library::ui->carState->color;
    EXPECT_NEAR(tint.r, 0.8f, 1e-6f);
    EXPECT_NEAR(tint.g, 0.3f, 1e-6f);
    EXPECT_NEAR(tint.b, 0.3f, 1e-6f);
}

TEST_F(RaceControllerTest, TheDamageTintPassesYellowToRed) {
    struct Case {
        float damage, r, g, b;
    };
    // The tint runs in two straight stretches. From 0 to 0.2 white turns yellow, so 0.1 lies half
    // way: blue is (1 + 0.3) / 2 = 0.65. From 0.2 to 1 only green falls, from 0.8 to 0.3, so 0.6
    // lies half way at 0.55.
    for (const Case c : {Case{0, 1, 1, 1}, Case{0.1f, 0.9f, 0.9f, 0.65f}, Case{0.2f, 0.8f, 0.8f, 0.3f},
                         Case{0.6f, 0.8f, 0.55f, 0.3f}, Case{1, 0.8f, 0.3f, 0.3f}}) {
        const platform::Color tint = UI::DamageColor(c.damage);
        EXPECT_NEAR(tint.r, c.r, 1e-5f) << c.damage;
        EXPECT_NEAR(tint.g, c.g, 1e-5f) << c.damage;
        EXPECT_NEAR(tint.b, c.b, 1e-5f) << c.damage;
        EXPECT_EQ(tint.a, 1.0f);
    }
}

// The same key opens and closes the pause. Clock and camera rig are noted while paused and must be
// exactly equal 30 frames later, which shows that no step ran in between.
TEST_F(RaceControllerTest, EscapePausesAtTimeScaleZeroAndAgainGoesOnAtSevenTenths) {
    Race(0, 0, 0);
    UntilGo();
    Frames(20);
    Key(platform::KeyCode::Escape);
    EXPECT_TRUE(controller()->pause);
    EXPECT_EQ(platform::Time::timeScale, 0.0f);
    EXPECT_TRUE(dynamic_cast<Menu*>(Library::ui->Windows()->LastWindow())) << "the pause menu is open";
    const float stopped = clock()->time;
    const platform::Vector3 rig = start()->cameraController->transform().position();
    Frames(30);
    EXPECT_EQ(clock()->time, stopped);
    EXPECT_EQ(start()->cameraController->transform().position(), rig); // no physics step, no rig step
    Key(platform::KeyCode::Escape);
    EXPECT_FALSE(controller()->pause);
    EXPECT_EQ(platform::Time::timeScale, 0.7f);
    EXPECT_FALSE(dynamic_cast<Menu*>(Library::ui->Windows()->LastWindow())) << "the pause menu closed";
    Frames(5);
    EXPECT_GT(clock()->time, stopped);
}

TEST_F(RaceControllerTest, TheFinishIsTakenOnce) {
    Race(0, 0, 0);
    UntilGo();
    int finishes = 0;
    auto subscription = controller()->finished.Subscribe([&] { ++finishes; });
    controller()->FinishRace();
    // Read after the first finish, so neither the second call nor the ten frames that follow may
    // move the clock.
    const float stopped = clock()->time;
    controller()->FinishRace();
    Frames(10);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(controller()->IsFinished());
    EXPECT_EQ(clock()->time, stopped);
    EXPECT_FALSE(start()->cameraController->isActiveAndEnabled());
}

TEST_F(RaceControllerTest, RestartDrivesAgainFromTheCountdownOnTheSameMap) {
    for (const int type : {0, 1}) {
        Race(3, type, 1, true);
        // The address identifies the loaded map: a restart that loaded the scene again would leave
        // another object in MapInitializer::current.
        MapInitializer* map = MapInitializer::current.get();
        const platform::Vector3 startAt = car()->transform().position();
        UntilGo();
        Frames(150);
        ASSERT_GT((car()->transform().position() - startAt).magnitude(), 5.0f) << "the bot drove off";
        // Kept only to compare addresses. The restart replaces the controller, so this pointer
        // must not be followed after the key press.
        const Controller* first = controller();
        Key(platform::KeyCode::R);
        // One run from Race and one from the restart. The second map type expects 2 again, so the
        // count begins anew with each Race.
        EXPECT_EQ(start()->Runs(), 2);
        EXPECT_NE(controller(), first);
        EXPECT_EQ(MapInitializer::current.get(), map) << "the map scene was not loaded again";
        EXPECT_FALSE(controller()->IsStarted());
        EXPECT_LT((car()->transform().position() - startAt).magnitude(), 0.01f) << "type " << type;
        EXPECT_EQ(clock()->GetScore(), 0);
        UntilGo();
        Frames(60);
        EXPECT_GT(clock()->GetScore(), 0);
    }
}

TEST_F(RaceControllerTest, TheChaseRigClosesHalfItsDistanceAlongAndATenthAcross) {
    Race(0, 0, 0);
    UntilGo();
    CameraController& camera = *start()->cameraController;
    camera.SetEnabled(false); // steps by hand
    platform::Transform& point = *car()->CameraPoint();
    struct Case {
        float delay, across;
    };
    // Both cases start from 1, 1, 10 in the camera point's own space. The delay changes only the
    // step across, which leaves 0.888 at delay 1 and 0.832 at delay 0, while the distance along
    // goes from 10 to 5.1 in both.
    for (const Case c : {Case{1, 0.888f}, Case{0, 0.832f}}) {
        camera.SetDelay(c.delay);
        // Placing and measuring the camera in the camera point's space keeps the numbers
        // independent of where the car stands and which way it faces.
        camera.transform().SetPosition(point.TransformPoint({1, 1, 10}));
        camera.Rig()->Update();
        const platform::Vector3 local = point.InverseTransformPoint(camera.transform().position());
        EXPECT_NEAR(local.x, c.across, 1e-4f);
        EXPECT_NEAR(local.y, c.across, 1e-4f);
        EXPECT_NEAR(local.z, 5.1f, 1e-4f);
    }
    // The bumper view is centred across the car, keeps the height and halves the length: 0.9, 1.4,
    // 4 gives 0, 1.4, 2.
    EXPECT_EQ(CameraController::BumperPosition({0.9f, 1.4f, 4}), platform::Vector3(0, 1.4f, 2));
}

} // namespace

namespace {

using racetest::RaceFixture;

class FreeRideTest : public RaceFixture {};

TEST_F(FreeRideTest, AFreeRideGrantsTheRouteAndOneDailyRewardButNoMedalAndNoSummary) {
    Race(0, 0, 0, false, true);
    // Set after the race is built and before the finish, so that exactly one reward is seen to go:
    // 2 becomes 1.
    Progress::leftDailyRewards = 2;
    const int expBefore = Progress::Exp();
    UntilGo();
    Frames(10);
    controller()->FinishRace();
    Frames(3);
    WindowsController& stack = *Library::ui->Windows();
    EXPECT_FALSE(dynamic_cast<Summary*>(stack.LastWindow())) << "no summary in a free ride";
    EXPECT_TRUE(dynamic_cast<MainMenu::Account*>(stack.LastWindow())) << "the account window";
    // Owner is the window that the account window was opened from, which tells that the race menu
    // lies beneath it.
    EXPECT_TRUE(stack.LastWindow() && dynamic_cast<Menu*>(stack.LastWindow()->Owner())) << "over the race menu";
    EXPECT_EQ(Progress::leftDailyRewards, 1) << "one daily reward";
    EXPECT_GT(Progress::Exp(), expBefore) << "the route award's experience";
    const Progress::Map& entry = Info::Map();
    EXPECT_FALSE(entry.IsPlayed()) << "no record";
    EXPECT_EQ(entry.medal.ToInt(), 0) << "no medal";
}

// Restart and quit are the two ways out of a paused race. The time scale is checked straight after
// the call, before a frame runs, because a scale of 0 carried over would leave the next scene
// standing still.
TEST_F(RaceControllerTest, LeavingAPausedRaceGivesTheNextSceneTheRaceTimeScale) {
    for (const bool restart : {true, false}) {
        Race(0, 0, 0);
        UntilGo();
        Key(platform::KeyCode::Escape);
        ASSERT_EQ(platform::Time::timeScale, 0.0f);
        Menu* menu = dynamic_cast<Menu*>(Library::ui->Windows()->LastWindow());
        ASSERT_TRUE(menu);
        restart ? menu->Restart() : menu->QuitGame();
        EXPECT_EQ(platform::Time::timeScale, 0.7f) << (restart ? "restart" : "quit");
        Frames(2);
        if (restart) {
            EXPECT_FALSE(controller()->pause);
        }
    }
}

} // namespace

namespace {

using racetest::RaceFixture;

class RaceEndTest : public RaceFixture {};

// The windows follow one another: the finish opens the summary, ending the summary opens the
// account window, and Escape uncovers the result menu. A few frames pass after each of the first
// two steps so that the next window is up before it is looked for.
TEST_F(RaceEndTest, LeavingTheSummaryOpensTheAccountWindowOverTheResultMenuFocusedOnContinue) {
    Race(0, 0, 0);
    UntilGo();
    Frames(5);
    controller()->FinishRace();
    Frames(3);
    WindowsController& stack = *Library::ui->Windows();
    Summary* summary = dynamic_cast<Summary*>(stack.LastWindow());
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->Result().newRecord) << "a first finish is always a record";
    // Ended by hand, so the test does not depend on how long the summary stays up.
    summary->End();
    Frames(3);
    ASSERT_TRUE(dynamic_cast<MainMenu::Account*>(stack.LastWindow()));
    EXPECT_TRUE(dynamic_cast<Menu*>(stack.LastWindow()->Owner()));
    EXPECT_EQ(Focus(), "Button Continue");
    // Escape leaves the account window for the result menu.
    Key(platform::KeyCode::Escape);
    EXPECT_TRUE(dynamic_cast<Menu*>(stack.LastWindow()));
}

} // namespace
