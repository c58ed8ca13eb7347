// The race menu: Continue only where a next section is open after the finish, and its three ways out.
#include "game/race/Menu.h"

#include "game/core/Engine.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/persistence/Progress.h"
#include "game/race/Controller.h"
#include "game/ui/WindowsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "tests/game/ui/UiFixture.h"

#include <memory>

namespace {

using platform::GameObject;

// The menu is tested without a race scene: a bare Controller stands in Library::controller, and
// the tests set its phase by hand. Info, Progress, Library and the time scale are static state
// shared between tests, so each of them is put back on the way out.
class RaceMenuTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Info::Reset();
        // No medals are held at the start, so the only maps open beyond the initial ones are those
        // a test opens through Complete.
        Progress::Maps() = {};
        GameObject& canvas = Ui("Canvas");
        stack = std::make_unique<WindowsController>(canvas, canvas.transform(), nullptr, true);
        controller = &GameObject::Create("Race").AddComponent<Controller>();
        Library::controller = controller;
    }
    void TearDown() override {
        // The window stack and the controller pointer are let go before the base fixture takes
        // down the scene they belong to.
        stack.reset();
        Library::controller = nullptr;
        Progress::Maps() = {};
        Info::Reset();
        platform::Time::timeScale = 1;
        UiFixture::TearDown();
    }
    // Call it before asking for Continue or creating a menu, since both go by the section selected
    // at that moment.
    static void Select(int map, int section) {
        Info::map = map;
        Info::mapType = 0;
        Info::mapSection = section;
    }
    /// Bronze on sections A, B and C of a downhill map: the maps after it open.
    static void Complete(int map) {
        for (int section = 0; section < 3; ++section)
            Progress::GetMap(0, map, section).medal.SetBronze(1);
    }

    std::unique_ptr<WindowsController> stack;
    Controller* controller = nullptr;
};

// Sections run from 0 to 3, with 3 the full route. A step inside a map needs no medals, so 4, 2
// shows Continue although nothing opened map 4. From section 3 the step goes to the next map: 0, 3
// finds map 1 open through Complete(0), while 1, 3 fails because map 1 has no medals.
TEST_F(RaceMenuTest, ContinueAfterTheFinishOnlyToAnOpenNextSection) {
    Complete(0);
    const struct {
        int map, section;
        bool shown;
        const char* why;
    } cases[] = {
        {0, 0, true, "the next section of the same map is always open"},
        {4, 2, true, "section C goes on to the full route"},
        {0, 3, true, "map 1 opens after map 0's A, B and C"},
        {1, 3, false, "map 2 is still locked: the last unlocked section"},
        {8, 3, false, "map 8's full route is the last of all"},
    };
    controller->racePhase = RacePhase::Finished;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Select(c.map, c.section);
        EXPECT_EQ(Menu::ContinueAfterFinish(), c.shown);
        Menu& menu = stack->Create<Menu>(Menu::Template());
        ASSERT_TRUE(menu.continueButton);
        // The button has to agree with the rule checked just above, which the menu applies when it
        // is created.
        EXPECT_EQ(menu.continueButton->activeSelf(), c.shown);
        stack->Close(menu);
        Frames(1);
    }
}

TEST_F(RaceMenuTest, PausedContinueResumesAndRestartLeavesAtTheRaceTimeScale) {
    Select(0, 1);
    controller->racePhase = RacePhase::Started;
    controller->Pause();
    ASSERT_TRUE(controller->pause);
    ASSERT_EQ(platform::Time::timeScale, 0.0f);
    Menu& menu = stack->Create<Menu>(Menu::Template());
    EXPECT_TRUE(menu.continueButton->activeSelf()) << "Continue is always there during the race";
    EXPECT_EQ(menu.title->text, "Paused");
    menu.Continue();
    EXPECT_FALSE(controller->pause);
    EXPECT_EQ(platform::Time::timeScale, Engine::timeScale);
    menu.Continue(); // a second Continue (Escape and the button in one frame) does not pause again
    EXPECT_FALSE(controller->pause);

    // Pausing again brings the time scale back to 0. Without it the check after Restart would pass
    // on the value that Continue had already restored.
    controller->Pause();
    menu.Restart();
    EXPECT_EQ(platform::Time::timeScale, Engine::timeScale) << "the restart leaves the pause behind";
}

} // namespace
