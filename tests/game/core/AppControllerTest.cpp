// The application controller's start-up and quit sequences on a real profile, the scene switcher's
// flags and the speed units.
#include "game/core/AppController.h"

#include "game/core/Region.h"
#include "game/core/Scene.h"
#include "game/input/EventController.h"
#include "game/menu/MainMenu.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/PlayerPrefs.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Runs the controller against the profile of ProfileFixture. Scene state, the main loop and the
// locale variables outlive a test, so they are set up before and cleared after each one.
class AppControllerTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        platform::MainLoop::Reset();
        Scene::Reset();
        // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed for the US locale
        // to count. The first-start test expects miles because of it.
        setenv("LANG", "en_US.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        // Only the first scene creates a controller. Going back to the menu later runs this
        // builder again without making a second one.
        platform::SceneManager::RegisterScene(0, "Menu", [](platform::Scene&) {
            if (Scene::IsFirstScene()) platform::Instantiate(AppController::Template());
        });
        platform::SceneManager::RegisterScene(1, "Game", [](platform::Scene&) {});
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        Scene::Reset();
        unsetenv("LANG");
        ProfileFixture::TearDown();
    }

    // Loads the menu and runs one frame so that the start-up has happened when the test goes on. A
    // failed ASSERT here leaves only this function, not the calling test.
    static void Launch() {
        ASSERT_TRUE(platform::SceneManager::LoadScene(0).ok());
        platform::MainLoop::RunFrame();
    }
    // The request alone is not enough: the frame after it lets the quit sequence run, so the tests
    // can read the stored values straight away.
    static void Quit() {
        platform::MainLoop::RequestQuit();
        platform::MainLoop::RunFrame();
    }
};

TEST_F(AppControllerTest, FirstStartCreatesTheProfileAndFoldersAndQuitSealsIt) {
    Launch();
    EXPECT_EQ(platform::Time::timeScale, 0.7f);
    EXPECT_EQ(platform::Time::fixedDeltaTime, 0.014f);
    EXPECT_TRUE(AppController::FirstRun());
    EXPECT_EQ(AppController::Version(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(Storage::DataPath() + "CarGhost/BuildIn"));
    EXPECT_TRUE(std::filesystem::is_directory(Storage::DataPath() + "CarGhost/Your"));
    EXPECT_EQ(Storage::Get(StringCell::Progress).size(), 218u);
    EXPECT_EQ(Preference::measureUnit, Preference::MeasureUnit::Mile);
    EXPECT_EQ(Region::measureName, " MPH");

    // These two changes are made in memory; the checks after Quit show that quitting writes them
    // to storage.
    Progress::leftDailyRewards = 2;
    Preference::SetCarColor("TestCar", 4);
    Quit();
    EXPECT_EQ(Storage::Get(IntCell::RunId), 1);
    EXPECT_EQ(Storage::Get(ByteCell::AppVersion), 3);
    EXPECT_EQ(Storage::Get(ByteCell::LeftDailyRewards), 2);
    // The car's name and its colour are each followed by a space, including the last one.
    EXPECT_EQ(Storage::Get(StringCell::CarCustomisation), "TestCar 4 ");
}

TEST_F(AppControllerTest, ALaterStartLoadsTheProfileAndKeepsTheControllerAcrossScenes) {
    // A stored run id, together with the profile created next, makes this a later start; quitting
    // then raises 4 to 5.
    Storage::Set(IntCell::RunId, 4);
    Progress::CreateProfile();
    Preference::Save(Preference::Music::Disabled);
    Storage::Set(ByteCell::AppVersion, std::uint8_t{3});

    Launch();
    EXPECT_FALSE(AppController::FirstRun());
    EXPECT_EQ(AppController::Version(), 3);
    EXPECT_EQ(Preference::music, Preference::Music::Disabled);
    // The locale is still the US one, which gives miles on a first start, so KM shows that the
    // loaded unit wins.
    EXPECT_EQ(Preference::measureUnit, Preference::MeasureUnit::KM) << "a loaded profile keeps its unit";

    Scene::Load(SceneName::Game);
    // Each load gets a frame of its own, so the game scene is really entered before the menu is
    // asked for again.
    platform::MainLoop::RunFrame();
    Scene::Load(SceneName::Menu);
    platform::MainLoop::RunFrame();
    EXPECT_FALSE(Scene::IsFirstScene());
    EXPECT_FALSE(Scene::IsGame());
    Quit();
    EXPECT_EQ(Storage::Get(IntCell::RunId), 5) << "one controller, one increment, after two scene loads";
}

TEST_F(AppControllerTest, TheMenuOfAFreshDesktopInstallCanBeNavigatedWithKeys) {
    for (bool touchScreen : {false, true}) {
        SCOPED_TRACE(touchScreen ? "touch screen" : "desktop");
        // Emptying the preferences makes each pass a fresh install; otherwise the second would
        // find what the first had stored.
        for (const auto& entry : platform::PlayerPrefs::All())
            platform::PlayerPrefs::DeleteKey(entry.key);
        platform::MainLoop::Reset();
        Scene::Reset();
        // Replaces the fixture's menu scene with one that holds only the main menu.
        platform::SceneManager::RegisterScene(0, "Menu", [](platform::Scene&) {
            platform::GameObject::Create("MainMenu").AddComponent<MainMenu::MainMenu>();
        });
        InputUI::EventController::locked = false;
        platform::Input::Reset();
        // The touch has to arrive before the launch, since the control scheme is expected to
        // follow from it.
        if (touchScreen) {
            platform::Input::BeginFrame();
            platform::Input::InjectTouch(1, {10, 10}, platform::TouchPhase::Began);
            platform::Input::EndFrame(0.02f);
        }
        Launch();
        platform::MainLoop::RunFrame(); // the menu starts
        EXPECT_EQ(Preference::IsTouchControl(), touchScreen);
        EXPECT_EQ(InputUI::EventController::locked, touchScreen)
            << "only a touch scheme locks the keyboard and gamepad navigation";
    }
    // The last pass is the touch one, which leaves the navigation locked, so both shared states
    // are put back for later tests.
    platform::Input::Reset();
    InputUI::EventController::locked = false;
}

TEST(RegionTest, SpeedsAreRoundedHalvesToEvenInTheChosenUnit) {
    struct Case {
        Preference::MeasureUnit unit;
        float value;
        const char* text;
    };
    // 0.5, 1.5 and 2.5 are exact in binary and so true halves; rounding halves up would give 1 and
    // 3 for the first and last. For miles, 100 becomes 62.137 and rounds to 62.
    const Case cases[] = {
        {Preference::MeasureUnit::KM, 0.5f, "0 KM/h"}, // half to the even 0
        {Preference::MeasureUnit::KM, 1.5f, "2 KM/h"}, // half to the even 2
        {Preference::MeasureUnit::KM, 2.5f, "2 KM/h"},     {Preference::MeasureUnit::KM, 187.6f, "188 KM/h"},
        {Preference::MeasureUnit::Mile, 100.0f, "62 MPH"}, {Preference::MeasureUnit::Mile, 0.0f, "0 MPH"},
    };
    for (const Case& c : cases) {
        Preference::measureUnit = c.unit;
        // Has to follow each change of unit, so that Region's figures and unit name match it.
        Region::SetMeasure();
        EXPECT_EQ(Region::GetMeasure(c.value), c.text) << c.value;
    }
    Preference::measureUnit = Preference::MeasureUnit::Mile;
    Region::SetMeasure();
    // The reverse conversion: 62.137 miles are 100 kilometres.
    EXPECT_NEAR(Region::DivideValue(62.137f), 100.0f, 0.01f);
    Preference::measureUnit = Preference::MeasureUnit::KM;
    Region::SetMeasure();
}

} // namespace
