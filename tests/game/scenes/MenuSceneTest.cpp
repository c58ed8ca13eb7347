// The game's menu scene on a stored profile: maps unlock by the stored medals, the counters add them up,
// a section goes through the garage (and the ghost question and the tutorial offer) into the race scene
// with the choice stored, the options store and apply at once, and a race's end lands back on its section.
#include "game/catalogue/CarInfo.h"
#include "game/catalogue/Stock.h"
#include "game/core/AppController.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/Region.h"
#include "game/core/Scene.h"
#include "game/input/KeyBindings.h"
#include "game/menu/BindingsWindow.h"
#include "game/menu/Garage.h"
#include "game/menu/Loading.h"
#include "game/menu/Highscore.h"
#include "game/menu/MainMenu.h"
#include "game/menu/Options.h"
#include "game/persistence/Cells.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScene.h"
#include "game/ui/Tile.h"
#include "game/ui/look/ScreenMotion.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/core/SceneManager.h"
#include "platform/os/Application.h"
#include "platform/os/Settings.h"
#include "tests/game/scenes/SandboxFixture.h"

#include <cstdlib>
#include <filesystem>

namespace sandboxtest {
namespace {

using Goal = MainMenu::MainMenu::MapSelectionGoal;

// Drives the real menu scene through its windows, by injected keys or by calling the menu's own
// methods, and checks the page shown, the stored cells and the shared Info choice. A test first
// writes the profile it needs, with Earn or Storage::Set, then calls StartMenu, and only then uses
// Menu(), because the menu is built on what is already stored. The race is replaced by a scene
// that counts its loads, so a flow that reaches it shows up as raceLoads going up.
class MenuSceneTest : public SandboxFixture {
protected:
    // Info, Scene and the menu's demo flag are static and outlive a test, so they are put back
    // here before anything reads them. A fatal failure in here, such as content that does not
    // load, makes gtest skip the test body.
    void SetUp() override {
        SandboxFixture::SetUp();
        Info::Reset();
        Scene::Reset();
        MainMenu::MainMenu::demo = false;
        platform::Application::isHeadless = true; // the tutorial's address is only logged
        // The catalogue stays in memory for the whole process, so the content is loaded by the
        // first test that finds it empty and reused by later ones.
        if (GameContent::Catalogue().cars.empty()) {
            ASSERT_TRUE(GameContent::Load("content").ok());
        }
        // A profile that has run before: no first-start windows.
        Storage::Set(IntCell::RunId, 5);
        Storage::Set(ByteCell::AppVersion, std::uint8_t(3));
        raceLoads = 0;
        Progress::CreateProfile();
    }
    void TearDown() override {
        // Environment variables belong to the process, so the address has to go before the
        // settings are loaded again; in the other order the next test would start with this test's
        // address.
        unsetenv("ZARN_TUTORIAL_ADDRESS");
        (void)platform::Settings::Load();
        SandboxFixture::TearDown();
    }

    /// Stores the medals (bronze up to `tier`, 1 to 4) of sections of one map, as a finished race does.
    static void Earn(int type, int map, std::initializer_list<int> sections, int tier = 1, int record = 90000) {
        (void)Progress::Load();
        // The medals are set from bronze upwards: tier 2 sets indices 0 and 1, bronze and silver,
        // and leaves gold and platinum alone. Loading first and saving last lets several calls add
        // up in one stored profile.
        for (int section : sections) {
            Progress::Map& entry = Progress::GetMap(type, map, section);
            for (int k = 0; k < tier; ++k)
                entry.medal.Set(k, 1);
            entry.SetRecord(record);
        }
        Progress::SaveRecord();
    }

    /// The menu scene as the game starts it; a race scene that only counts its loads.
    void StartMenu() {
        // The counting scene is registered after the game's own scenes so that it stands in for
        // the race under the same index. Its lambda holds this fixture, so it is only good for the
        // running test.
        RegisterGameScenes();
        platform::SceneManager::RegisterScene(int(SceneName::Game), "Race", [this](platform::Scene&) { ++raceLoads; });
        ASSERT_TRUE(platform::SceneManager::LoadScene(int(SceneName::Menu)).ok());
        Frames(4);
    }
    // Dereferences the instance unchecked, so the menu scene must have been loaded first, by
    // StartMenu or by hand.
    MainMenu::MainMenu& Menu() { return *MainMenu::MainMenu::Instance(); }

    // Takes the index from 0 while the tiles are named from 1: map 0 is "Map 1". A missing tile
    // reads as closed, just like a disabled one, so a caller should know that the Maps page is
    // showing before it trusts a false.
    bool MapOpen(int map) {
        platform::GameObject* tile = Find(*PageObject(), "Map " + std::to_string(map + 1));
        return tile && tile->GetComponent<Tile>() && tile->GetComponent<Tile>()->Enabled();
    }

    int raceLoads = 0;
};

// A map needs A, B and C of an earlier map of the same type: the one just before it, or the one
// three places back. The medals below are laid out so that each route, and each near miss, shows
// on some tile.
TEST_F(MenuSceneTest, MapsUnlockByBronzeOnSectionsABAndCOfTheMapBeforeOrTheMapOfTheLandBefore) {
    Earn(0, 0, {0, 1, 2});    // downhill map 1 completed
    Earn(0, 2, {0, 1, 2});    // downhill map 3 completed (though map 3 itself is not open)
    Earn(1, 0, {3}, 4);       // uphill: the full route alone, even with every medal
    Earn(0, 4, {0, 1});       // two sections only
    StartMenu();
    ASSERT_EQ(Page(), "Main");
    Menu().ShowMapTypes(int(Goal::Camapign));
    Menu().ShowMaps(0);
    Frames(2);
    ASSERT_EQ(Page(), "Maps");
    // By index: 0 is open from the start, 1 follows from 0, 3 has the completed 0 three places
    // back, and 5 has 2. Index 2 stays shut although its own sections are done, since 1 is not
    // completed; 4 has neither 1 nor 3, and 7 has only two sections of 4 behind it.
    const bool downhill[9] = {true, true, false, true, false, true, false, false, false};
    for (int map = 0; map < 9; ++map)
        EXPECT_EQ(MapOpen(map), downhill[map]) << "downhill map " << map + 1;

    // Back to the choice of type, then on to uphill. There only section 3 of the first map has
    // medals, which is none of A, B and C, so even the second map stays shut, and the downhill
    // medals do not help.
    Menu().Return();
    Menu().ShowMaps(1);
    Frames(2);
    for (int map = 0; map < 9; ++map)
        EXPECT_EQ(MapOpen(map), map == 0) << "uphill map " << map + 1 << ": each type on its own";
}

// Each section adds one to every tier it has reached, so a section with silver counts under bronze
// too.
TEST_F(MenuSceneTest, CountersAddUpTheStoredMedalsPlatinumFirst) {
    Earn(0, 0, {0, 1, 2}, 2); // bronze and silver on A, B and C
    Earn(0, 1, {3}, 4);     // all four on the full route of map 2
    Earn(1, 0, {0}, 1);
    StartMenu();
    // The totals run platinum, gold, silver, bronze, over the maps from `from` to `to`, both
    // included. Downhill over all nine maps has 3 sections with bronze and silver plus 1 with all
    // four, which gives {1, 1, 4, 4}; the second map alone gives {1, 1, 1, 1}.
    struct Case {
        int type, from, to;
        std::array<int, 4> pgsb;
    } cases[] = {
        {0, 0, 8, {1, 1, 4, 4}},
        {0, 0, 0, {0, 0, 3, 3}},
        {0, 1, 1, {1, 1, 1, 1}},
        {1, 0, 8, {0, 0, 0, 1}},
        {0, 2, 8, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainMenu::MainMenu::MedalTotals(c.type, c.from, c.to), c.pgsb)
            << "type " << c.type << " maps " << c.from << "-" << c.to;

    Menu().ShowMapTypes(int(Goal::Camapign));
    Menu().ShowMaps(0);
    Frames(2);
    platform::GameObject* map2 = Find(*PageObject(), "Map 2");
    ASSERT_NE(map2, nullptr);
    EXPECT_TRUE(Shows(*map2, "1")) << "the full route's medals count on its map tile";
    // Two steps back, from the maps over the map types to the main window, so that the free ride
    // starts from the same place as the campaign did.
    Menu().Return();
    Menu().Return();
    Menu().ShowMapTypes(int(Goal::FreeRide));
    Menu().ShowMaps(0);
    Frames(2);
    EXPECT_FALSE(Shows(*Find(*PageObject(), "Map 1"), "2")) << "a free ride shows no counters";
}

TEST_F(MenuSceneTest, TheSectionWindowShowsTheRecordAndTheScoreTablesOnlyFinishedTimes) {
    Earn(0, 0, {1}, 3, 58415); // B: three medals; the score 58415 is the 01:23.45 the player drove
    StartMenu();
    Menu().ShowMapTypes(int(Goal::Camapign));
    Menu().ShowMaps(0);
    Menu().ShowMapSections(0);
    Frames(2);
    ASSERT_EQ(Page(), "Sections");
    platform::GameObject* info = Find(*PageObject(), "Info");
    ASSERT_NE(info, nullptr);
    // The window opens on section A, which has no record; the DownArrow that follows moves the
    // focus to B, and the same panel must then show B's record.
    EXPECT_TRUE(Shows(*info, "NO RECORD YET"));
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Info::mapSection, 1) << "focusing a section selects it";
    EXPECT_TRUE(Shows(*info, "RECORD 01:23.45"));
    // What each medal asks for on that section, bronze to platinum, as real time.
    platform::GameObject* times = Find(*PageObject(), "MedalTimes");
    ASSERT_NE(times, nullptr);
    // Info::Section() follows Info::mapSection, which the focus has just set to 1, so the times
    // expected here are those of section B. They pass through ClockText because the scores are
    // game time and the window shows real time.
    for (int score : Info::Section().times)
        EXPECT_TRUE(Shows(*times, MainMenu::MainMenu::ClockText(score))) << score;

    // Three steps back, one for each window opened above: sections, maps, map types.
    Menu().Return();
    Menu().Return();
    Menu().Return();
    Menu().ShowMapTypes(int(Goal::Highscore));
    Menu().ShowMaps(0);
    Menu().ShowMapSections(0);
    Frames(2);
    EXPECT_TRUE(Shows(*Find(*PageObject(), "Table Section B"), "01:23.45"));
    EXPECT_EQ(Find(*Find(*PageObject(), "Table Section A"), "Best time"), nullptr) << "never finished";
    // Set by hand to a section other than the focused one; if moving the focus selected a table,
    // as it does in the campaign's section window, this 2 would be overwritten.
    Info::mapSection = 2;
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Info::mapSection, 2) << "hovering a score table changes nothing";
    // The same call that leads to the garage in the campaign and the free ride opens the score
    // table here, because the goal chosen above was Highscore.
    Menu().SelectMapSection(1);
    Frames(2);
    ::Window* table = Menu().windowsController->FindInstance(MainMenu::Highscore::Template());
    ASSERT_NE(table, nullptr) << "a section of the highscore flow opens its online table";
    EXPECT_TRUE(table->IsOpen());
}

TEST_F(MenuSceneTest, ASectionGoesThroughTheGarageTheGhostQuestionAndTheTutorialOfferIntoTheRace) {
    // Has to be set before the settings are loaded, and both before the menu reaches the offer.
    // TearDown takes it away again.
    setenv("ZARN_TUTORIAL_ADDRESS", "https://example.org/tutorial", 1);
    ASSERT_TRUE(platform::Settings::Load().ok());
    StartMenu();
    ASSERT_EQ(Preference::carGhost, Preference::CarGhost::Silver) << "a fresh profile asks for a ghost";
    // Keys only from here to the garage: each Return takes the tile that has the focus when its
    // window opens, and one DownArrow moves from section A to B.
    Key(KeyCode::Return); // Campaign
    Key(KeyCode::Return); // Downhill
    Key(KeyCode::Return); // Map 1
    ASSERT_EQ(Page(), "Sections");
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return); // Section B
    ASSERT_EQ(Page(), "Garage");
    auto* garage = dynamic_cast<MainMenu::Garage*>(Menu().windowsController->LastWindow());
    ASSERT_NE(garage, nullptr);
    const CarInfo* car = garage->Shown().carInfo;
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Id(), Library::stock->maps[0].downhill.car) << "the map type's car";
    // Colour 0 is passed over because a stored 0 could not be told from a choice never made. The
    // bound of 10 ends the search when no other colour is open, and the assertion then fails on
    // the colour it stopped at.
    int color = 1;
    while (!garage->ColorShown(color) && color < 10)
        ++color;
    ASSERT_TRUE(garage->ColorShown(color)) << "a second colour is open on a fresh profile";
    garage->SetCarColor(color);
    garage->Select();
    Frames(3);
    ASSERT_EQ(Page(), "CarGhost") << "ghost Silver or above: the question before a campaign race";
    // Select has been called, but the race waits for the answer to the ghost question.
    EXPECT_EQ(raceLoads, 0);
    Key(KeyCode::LeftArrow); // from Silver to Fastest
    Key(KeyCode::Return);
    EXPECT_EQ(Preference::carGhost, Preference::CarGhost::Fastest);
    ASSERT_EQ(Page(), "Confirm") << "the first race offers the tutorial";
    EXPECT_TRUE(Storage::Get(BoolCell::VideoTutorialShown)) << "the offer is made once, at once";
    // The focus starts on No, which goes on to the race; Yes lies one step to the right and leads
    // to the video instead.
    Key(KeyCode::Return); // No
    Frames(2);
    EXPECT_EQ(raceLoads, 1);
    EXPECT_EQ(Info::map, 0);
    EXPECT_EQ(Info::mapType, 0);
    EXPECT_EQ(Info::mapSection, 1);
    EXPECT_FALSE(Info::freeRide);
    // The same object, not merely an equal car: the garage and Info point at one CarInfo.
    EXPECT_EQ(Info::carInfo, car);
    (void)Preference::Load();
    // The preferences have just been loaded again from the store, so this sees the saved colour
    // and not one left in memory by the garage.
    EXPECT_EQ(Preference::GetCarColor(car->CarName()), color) << "the customisation is stored";
}

TEST_F(MenuSceneTest, AFreeRideChoosesTheCarAndAsksNothingMore) {
    // Marks the tutorial as already offered, so that one Select is enough to reach the race.
    Storage::Set(BoolCell::VideoTutorialShown, true);
    StartMenu();
    Menu().ShowMapTypes(int(Goal::FreeRide));
    Menu().ShowMaps(1);
    Menu().ShowMapSections(0);
    Menu().SelectMapSection(3);
    Frames(2);
    auto* garage = dynamic_cast<MainMenu::Garage*>(Menu().windowsController->LastWindow());
    ASSERT_NE(garage, nullptr);
    // A free ride starts on the first car of the stock, where the campaign takes the car that the
    // map type names. One step back from 0 then has to land on the last index, the number of cars
    // minus one.
    EXPECT_EQ(garage->Shown().carId, 0);
    garage->Change(false);
    EXPECT_EQ(garage->Shown().carId, int(Library::stock->cars.size()) - 1) << "back from car 0 wraps";
    garage->Select();
    Frames(2);
    EXPECT_EQ(raceLoads, 1) << "no ghost question in a free ride, no second tutorial offer";
    EXPECT_TRUE(Info::freeRide);
    EXPECT_EQ(Info::carInfo, &Library::stock->cars.back());
    EXPECT_EQ(Info::mapType, 1);
    EXPECT_EQ(Info::mapSection, 3);
}

// The camera's signature stands for what the stage shows: equal values mean that the picture has
// not changed. Each step is measured twice, once for the change itself and once a few frames
// later, to tell a single change from a view that keeps moving.
TEST_F(MenuSceneTest, TheGarageStageTellsEveryChangeOfItsViewAndStaysStillOtherwise) {
    StartMenu();
    Menu().ShowMapTypes(int(Goal::FreeRide));
    Menu().ShowMaps(1);
    Menu().ShowMapSections(0);
    Menu().SelectMapSection(0);
    Frames(2);
    auto* garage = dynamic_cast<MainMenu::Garage*>(Menu().windowsController->LastWindow());
    ASSERT_NE(garage, nullptr);
    platform::Camera* stage = nullptr;
    for (platform::Camera* camera : platform::Camera::allCameras())
        if (camera->gameObject().name == "GarageCamera") stage = camera;
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->viewSignature) << "the stage's camera tells what it shows";
    // Passes over the colour already shown, since choosing it again would leave the signature as
    // it was and fail the step for the wrong reason.
    const auto otherColor = [garage] {
        for (int c = 0; c < 10; ++c)
            if (garage->ColorShown(c) && c != garage->Shown().colorId) return garage->SetCarColor(c);
        ADD_FAILURE() << "a second colour to choose";
    };
    using platform::GamepadAxis;
    const auto stick = [](float x) { platform::Input::InjectGamepadAxis(0, int(GamepadAxis::RightX), x); };
    const struct {
        const char* what;
        std::function<void()> change;
        // The order of the steps matters. The stick must be let go right after it was held, or its
        // turning would go on and blur the results of the colour, car and skin steps.
        bool changesTheView, keepsChangingIt;
    } steps[] = {
        {"the right stick held", [stick] { stick(1); }, true, true},
        {"the stick let go", [stick] { stick(0); }, false, false},
        {"another colour", otherColor, true, false},
        {"the next car", [garage] { garage->Change(true); }, true, false},
        {"the next skin", [garage] { garage->ChangeSkin(true); }, true, false},
    };
    // Lets the garage come to rest first, so that the first signature is not taken while the stage
    // is still being set up.
    Frames(5);
    for (const auto& step : steps) {
        const std::uint64_t before = stage->viewSignature();
        step.change();
        Frames(2);
        const std::uint64_t after = stage->viewSignature();
        EXPECT_EQ(after != before, step.changesTheView) << step.what;
        Frames(5);
        EXPECT_EQ(stage->viewSignature() != after, step.keepsChangingIt) << step.what << ", a few frames on";
    }
}

// The way back is rebuilt from Info alone: nobody walked through the windows here, yet Escape must
// step through maps and map types to the main window as if someone had.
TEST_F(MenuSceneTest, BackFromARaceTheMenuOpensOnTheSectionJustDriven) {
    StartMenu();
    Info::map = 0;
    Info::mapType = 1;
    Info::mapSection = 2;
    Info::freeRide = true;
    // This is what tells the menu that it is entered from a race; the menu's first start in
    // StartMenu ended on the main window instead.
    Scene::current = SceneName::Game; // the race scene was loaded through the switcher
    ASSERT_TRUE(platform::SceneManager::LoadScene(int(SceneName::Menu)).ok());
    Frames(4);
    EXPECT_EQ(Page(), "Sections");
    EXPECT_EQ(Menu().mapSelectionGoal, Goal::FreeRide);
    const char* back[] = {"Maps", "MapType", "Main"};
    for (const char* page : back) {
        Key(KeyCode::Escape);
        EXPECT_EQ(Page(), page);
    }
}

// Each option has to change in two places at once: the running state, such as the unit's name or
// the quality level, and the stored cell. Where a case names both, a change that reaches only one
// of them fails.
TEST_F(MenuSceneTest, OptionsAreStoredAndAppliedAtOnce) {
    StartMenu();
    using K = MainMenu::Options::Kind;
    struct Case {
        K kind;
        int value;
        std::function<bool()> applied;
    } cases[] = {
        {K::MeasureUnit, 1, [] { return Region::measureName == " MPH" && Storage::Get(ByteCell::MeasureUnit) == 1; }},
        {K::Music, 0, [] { return Preference::music == Preference::Music::Disabled && Storage::Get(ByteCell::Music) == 0; }},
        {K::Quality, 0, [] { return platform::Application::qualityLevel == 1 && Storage::Get(ByteCell::QualitySettings) == 0; }},
        {K::FPSLimit, 1, [] { return Preference::FPSLimit() == 30 && Storage::Get(BoolCell::FPSLimit); }},
        {K::Camera, 2, [] { return Storage::Get(ByteCell::Camera) == 2; }},
        {K::Blur, 1, [] { return Storage::Get(ByteCell::Blur) == 1; }},
        {K::BrakingAssistance, 1, [] { return Storage::Get(ByteCell::BrakingAssistance) == 1; }},
    };
    // The window is opened afresh for each case because a choice closes it, so a reference from
    // the case before is not to be used again. The frames between opening, changing and checking
    // let the windows settle.
    for (const Case& c : cases) {
        MainMenu::Options::Option& window = MainMenu::Options::Open(*Menu().windowsController, c.kind);
        Frames(2);
        window.Change(c.value);
        Frames(2);
        EXPECT_TRUE(c.applied()) << MainMenu::Options::Title(c.kind);
        EXPECT_EQ(Page(), "Main") << "a choice closes the window";
    }

    // The controls: a touch scheme locks the keyboard navigation, the keyboard brings it back; the window
    // stays open.
    MainMenu::Options::Option& controls = MainMenu::Options::Open(*Menu().windowsController, K::Control);
    // Choice 2 is a touch scheme and choice 6 the keyboard; unlike the other options this window
    // stays open after a choice.
    Frames(2);
    controls.Change(2);
    EXPECT_TRUE(InputUI::EventController::locked);
    Key(KeyCode::Escape);
    EXPECT_EQ(Menu().windowsController->LastWindow()->gameObject().name, "Main")
        << "with a touch scheme Escape still goes back";
    // Escape has closed the first controls window, so this opens a new one rather than using the
    // old reference.
    MainMenu::Options::Open(*Menu().windowsController, K::Control).Change(6);
    Frames(2);
    EXPECT_FALSE(InputUI::EventController::locked);
    EXPECT_EQ(Page(), "Control") << "the controls window stays open";
    EXPECT_EQ(Preference::control, Preference::Control::Keyboard);

    // A new garage shows the unit chosen.
    Menu().Return();
    // The unit was changed to MPH in the first case above. The garage is opened only now, so its
    // speed text is built with that unit.
    Menu().ShowMapTypes(0);
    Menu().ShowMaps(0);
    Menu().ShowMapSections(0);
    Menu().SelectMapSection(0);
    Frames(2);
    auto* garage = dynamic_cast<MainMenu::Garage*>(Menu().windowsController->LastWindow());
    ASSERT_NE(garage, nullptr);
    ASSERT_TRUE(garage->maxSpeedText);
    EXPECT_TRUE(garage->maxSpeedText->text.ends_with(" MPH")) << garage->maxSpeedText->text;
}

// Checks the motion at two moments: 3 frames in, when the page is still to the right of its place
// and the tiles differ, and 43 frames in, about 0.7 s, when everything must have reached its end
// value exactly.
TEST_F(MenuSceneTest, AScreenSlidesInWithItsTilesOneAfterAnother) {
    StartMenu();
    Menu().ShowMapTypes(int(Goal::Camapign));
    Menu().ShowMaps(0);
    Frames(3); // 0.05 s
    platform::GameObject* maps = PageObject();
    ASSERT_EQ(Page(), "Maps");
    auto& root = static_cast<platform::RectTransform&>(maps->transform());
    const float home = 0;
    EXPECT_GT(root.anchoredPosition().x, home + 1) << "still sliding in from the right";
    EXPECT_LT(root.anchoredPosition().x, home + ScreenMotion::slide);
    // Each tile fades in through its own CanvasGroup, apart from the one on the page itself, which
    // is why the end of the test looks at both.
    const auto alpha = [&](const char* name) { return Find(*maps, name)->GetComponent<platform::CanvasGroup>()->alpha; };
    EXPECT_GT(alpha("Map 1"), alpha("Map 9")) << "the first tile ahead of the last";
    Frames(40);
    EXPECT_FLOAT_EQ(root.anchoredPosition().x, home);
    EXPECT_FLOAT_EQ(alpha("Map 9"), 1.0f);
    EXPECT_FLOAT_EQ(maps->GetComponent<platform::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(MenuSceneTest, KeysAndButtonsAreRebound_AConflictIsRefusedAndNamed_AndStoredInTheSettingsFile) {
    // Points the settings at a directory of this test before they are loaded, so that the bindings
    // written below do not land in the settings of the user who runs the tests.
    const std::filesystem::path config = dir / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ASSERT_TRUE(platform::Settings::Load().ok());
    KeyBindings::ResetToDefaults();
    StartMenu();
    Menu().ShowOptions();
    Frames(2);
    auto& window = Menu().windowsController->Create<MainMenu::BindingsWindow>(MainMenu::BindingsWindow::Template());
    Frames(2);
    ASSERT_EQ(Page(), "KeyBindings");
    using A = KeyBindings::Action;
    using D = KeyBindings::Device;
    EXPECT_TRUE(Shows(*Find(*PageObject(), "Gas key"), "UpArrow"));

    // Gas on W: the press of the cell itself is not taken, the next key is.
    window.Capture(D::Keyboard, A::Gas);
    Key(KeyCode::W);
    EXPECT_EQ(KeyBindings::Get(D::Keyboard, A::Gas), int(KeyCode::W));
    EXPECT_TRUE(Shows(*Find(*PageObject(), "Gas key"), "W"));
    // Brake on W too: refused, named, nothing changes.
    window.Capture(D::Keyboard, A::Brake);
    Key(KeyCode::W);
    EXPECT_EQ(KeyBindings::Get(D::Keyboard, A::Brake), int(KeyCode::DownArrow));
    // The message names the key and the action that holds it. The check is made within one device,
    // and after a refusal Brake keeps DownArrow.
    EXPECT_EQ(window.Message(), "W is already used for Gas");
    // Backspace keeps the binding; the gamepad has its own table.
    window.Capture(D::Keyboard, A::Brake);
    // Backspace ends the capture instead of being bound, so Brake is left with the key it had.
    Key(KeyCode::Backspace);
    EXPECT_FALSE(window.Capturing());
    EXPECT_EQ(KeyBindings::Get(D::Keyboard, A::Brake), int(KeyCode::DownArrow));
    window.Capture(D::Gamepad, A::Restart);
    Play({[] { platform::Input::InjectGamepadButton(0, int(platform::GamepadButton::North), true); },
          [] { platform::Input::InjectGamepadButton(0, int(platform::GamepadButton::North), false); }});
    // The button was captured into the gamepad's table; the keyboard text read below still has R
    // for Restart.
    EXPECT_EQ(KeyBindings::Get(D::Gamepad, A::Restart), int(platform::GamepadButton::North));

    // Stored in the user's settings file and read back at the next start.
    ASSERT_TRUE(platform::Settings::Load().ok());
    // One changed key writes out the whole table, all six actions in a fixed order. Brake stands
    // at DownArrow, which shows that neither the refused W nor the Backspace got through.
    EXPECT_EQ(platform::Settings::GetString("keyboardBindings"),
              "Gas=W;Brake=DownArrow;Left=LeftArrow;Right=RightArrow;Pause=Escape;Restart=R");
    // After this the file holds an empty text rather than a copy of the defaults, so a later load
    // finds no binding of the user's own.
    KeyBindings::ResetToDefaults();
    ASSERT_TRUE(platform::Settings::Load().ok());
    EXPECT_EQ(platform::Settings::GetString("keyboardBindings"), "") << "the defaults are stored as none";
    unsetenv("XDG_CONFIG_HOME");
}

TEST(KeyBindingsText, ReadsWhatItWritesAndRefusesBrokenOrDoubledTexts) {
    using D = KeyBindings::Device;
    const KeyBindings::Table pad = KeyBindings::Defaults(D::Gamepad);
    EXPECT_EQ(KeyBindings::FromText(D::Gamepad, KeyBindings::ToText(D::Gamepad, pad)), pad);
    // In turn: no equals sign, no key, an unknown key, an unknown action, an action given twice, a
    // key that Brake holds by default, and one key for two actions. The sixth shows that clashes
    // are looked for after the defaults have filled the gaps. One bad entry turns down the whole
    // text.
    const char* broken[] = {"Gas", "Gas=", "Gas=Nothing", "Jump=A", "Gas=A;Gas=B", "Gas=DownArrow",
                            "Gas=UpArrow;Brake=UpArrow"};
    for (const char* text : broken)
        EXPECT_EQ(KeyBindings::FromText(D::Keyboard, text), std::nullopt) << text;
    // A text may name only some actions; they are laid over the default table.
    const auto partial = KeyBindings::FromText(D::Keyboard, "Restart=F5");
    ASSERT_TRUE(partial);
    EXPECT_EQ((*partial)[std::size_t(KeyBindings::Action::Restart)], int(KeyCode::F5)) << "others keep their defaults";
}

TEST_F(MenuSceneTest, GarageSkinsAndColoursUnlockByLevelAndOnlyAnAvailableChoiceIsStored) {
    Storage::Set(BoolCell::VideoTutorialShown, true);
    StartMenu();
    const std::vector<CarInfo>& cars = Library::stock->cars;
    // Finds the first car with a second skin; -1 means that none was found, and the assertion then
    // stops the test before the index is used.
    int withTwo = -1;
    for (std::size_t i = 0; i < cars.size() && withTwo < 0; ++i)
        if (cars[i].skins.size() >= 2) withTwo = int(i);
    ASSERT_GE(withTwo, 0);
    const CarInfo& car = cars[std::size_t(withTwo)];
    const int needed = car.skins[1].requirementLevel ? car.skins[1].requirementLevel->skin : 0;
    // Above 1, so that `needed - 1` is still a level a player can have, and so that the fresh
    // profile's level 1 finds the skin locked.
    ASSERT_GT(needed, 1) << "a second skin waits for a level";
    using G = MainMenu::Garage;
    EXPECT_EQ(G::SkinAvailability(car, 1, needed - 1), G::Availability::Unlockable);
    EXPECT_EQ(G::SkinAvailability(car, 1, needed), G::Availability::Available);
    EXPECT_EQ(G::SkinAvailability(car, 0, 1), G::Availability::Available);
    EXPECT_EQ(G::SkinAvailability(car, 2, 1), G::Availability::Available) << "skins above the second are open";

    Menu().ShowMapTypes(int(Goal::FreeRide));
    Menu().ShowMaps(0);
    Menu().ShowMapSections(0);
    Menu().SelectMapSection(0);
    Frames(2);
    auto* garage = dynamic_cast<G*>(Menu().windowsController->LastWindow());
    ASSERT_NE(garage, nullptr);
    // Change(true) wraps from the last car to the first, so the loop reaches the wanted car from
    // wherever the garage starts.
    while (garage->Shown().carId != withTwo)
        garage->Change(true);
    ASSERT_EQ(garage->Shown().skinId, 0);
    // Level 1: colours that need more are not shown.
    for (int c = 0; c < int(car.skins[0].colorVariants.size()); ++c)
        EXPECT_EQ(garage->ColorShown(c), car.skins[0].IsColorVariantUnlocked(1, c)) << "colour " << c;

    garage->ChangeSkin(true);
    ASSERT_EQ(garage->Shown().skinId, 1);
    EXPECT_EQ(garage->buttonText->text, "Locked");
    // Read before the colour is changed, because the check is that the stored value stays the
    // same, whatever it was.
    const int storedColor = Preference::GetCarColor(car.CarName());
    garage->SetCarColor(0);
    EXPECT_EQ(Preference::GetCarColor(car.CarName()), storedColor) << "a locked skin's colour is shown, not stored";
    // On a locked skin Select opens a message with the level needed, and neither stores the car
    // nor goes on to the race.
    garage->Select();
    Frames(2);
    EXPECT_TRUE(Shows(*PageObject(), "Level " + std::to_string(needed) + " is required"));
    EXPECT_EQ(raceLoads, 0);
    EXPECT_EQ(Preference::GetCarSkin(car.CarName()), 0) << "nothing stored";
    Menu().Return();
    // Starts at skin 1 and makes one step fewer than there are skins: with three skins the steps
    // go 1, 2, 0. A locked skin can still be looked at, so none is skipped.
    for (std::size_t k = 1; k < car.skins.size(); ++k)
        garage->ChangeSkin(true);
    EXPECT_EQ(garage->Shown().skinId, 0) << "past the last skin comes the first";
}

TEST_F(MenuSceneTest, ARaceThatCannotBeLoadedBringsTheMenuBackWithAMessage) {
    Storage::Set(BoolCell::VideoTutorialShown, true);
    // With the ghost disabled and the tutorial already offered, no question comes between Select
    // and the load, so the message seen at the end can only come from the load that failed.
    Storage::Set(ByteCell::CarGhost, Preference::CarGhost::Disabled);
    platform::SceneManager::RegisterScene(int(SceneName::Menu), "Menu", BuildMenuScene); // and no race scene
    ASSERT_TRUE(platform::SceneManager::LoadScene(int(SceneName::Menu)).ok());
    Frames(4);
    Menu().ShowMapTypes(int(Goal::Camapign));
    Menu().ShowMaps(0);
    Menu().ShowMapSections(0);
    Menu().SelectMapSection(0);
    Frames(2);
    auto* garage = dynamic_cast<MainMenu::Garage*>(Menu().windowsController->LastWindow());
    ASSERT_NE(garage, nullptr);
    garage->Select();
    Frames(3);
    EXPECT_EQ(Page(), "Communique");
    EXPECT_TRUE(Shows(*PageObject(), "The race could not be loaded."));
    // Checked before the Return below, which could not reach the OK button if the keys were still
    // switched off.
    EXPECT_TRUE(InputUI::EventController::active) << "the keys work again";
    Key(KeyCode::Return); // OK
    EXPECT_EQ(Page(), "Garage");
}

TEST_F(MenuSceneTest, AFailingMenuRequestClosesTheStatusWindowBeforeItsErrorIsShown) {
    StartMenu();
    Common::Server::Web::IConnectionController& status = Menu().OpenConnectionStatus();
    Frames(2);
    // Asks the controller again at each call, so it gives the window on top at that moment and not
    // the one that was there when the lambda was made.
    const auto top = [this] { return Menu().windowsController->LastWindow(); };
    ASSERT_EQ(top()->gameObject().name, "Loading");
    status.UpdateConnectionStatus(0.45f);
    EXPECT_TRUE(Shows(top()->gameObject(), "Loading... 45%"));
    Key(KeyCode::Escape);
    EXPECT_EQ(top()->gameObject().name, "Loading") << "the back action leaves it open";
    // The status window is closed before the error is raised. It ignores Escape, so if it stayed
    // open under the message the player could not get rid of it after pressing OK.
    status.CloseConnectionStatus();
    status.ThrowConnectionError("Connection Timeout");
    Frames(2);
    EXPECT_EQ(Page(), "Communique");
    EXPECT_TRUE(Shows(*PageObject(), "Connection Timeout"));
    Key(KeyCode::Return);
    EXPECT_EQ(top()->gameObject().name, "Main") << "nothing left behind";
    EXPECT_EQ(Page(), "Main");
}

// In the ghost question a choice goes on to the race, while from the options the same kind of
// window only stores it. Leaving the question must therefore drop what it was going to do next.
TEST_F(MenuSceneTest, TheGhostQuestionLeftWithTheBackActionStartsNoRaceWhenTheOptionIsChangedLater) {
    Storage::Set(BoolCell::VideoTutorialShown, true);
    StartMenu();
    Menu().ShowMapTypes(int(Goal::Camapign));
    Menu().ShowMaps(0);
    Menu().ShowMapSections(0);
    Menu().SelectMapSection(0);
    Frames(2);
    dynamic_cast<MainMenu::Garage*>(Menu().windowsController->LastWindow())->Select();
    Frames(2);
    ASSERT_EQ(Page(), "CarGhost");
    Key(KeyCode::Escape);
    EXPECT_EQ(Page(), "Garage");
    // Four windows lie above the main one: garage, sections, maps and map types.
    for (int i = 0; i < 4; ++i)
        Menu().Return();
    Frames(2);
    ASSERT_EQ(Page(), "Main");
    MainMenu::Options::Open(*Menu().windowsController, MainMenu::Options::Kind::CarGhost).Change(1);
    Frames(2);
    EXPECT_EQ(raceLoads, 0) << "the question's hook went with it";
    EXPECT_EQ(Page(), "Main") << "an option changed from the options goes back";
}

TEST_F(MenuSceneTest, WatchingTheTutorialLoadsNothingAndTheOfferIsNotMadeTwice) {
    setenv("ZARN_TUTORIAL_ADDRESS", "https://example.org/tutorial", 1);
    ASSERT_TRUE(platform::Settings::Load().ok());
    // Below Silver, so the ghost question is left out and the tutorial offer comes right after
    // Select.
    Storage::Set(ByteCell::CarGhost, Preference::CarGhost::Your);
    StartMenu();
    // Walks from the main window to the garage and presses Select once. It is called only once:
    // after the video the garage is still open, and the second try is a plain Select on it.
    const auto choose = [this] {
        Menu().ShowMapTypes(int(Goal::Camapign));
        Menu().ShowMaps(0);
        Menu().ShowMapSections(0);
        Menu().SelectMapSection(2);
        Frames(2);
        dynamic_cast<MainMenu::Garage*>(Menu().windowsController->LastWindow())->Select();
        Frames(2);
    };
    choose();
    ASSERT_EQ(Page(), "Confirm");
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return); // Yes: the video, in the browser (only logged headless)
    EXPECT_EQ(raceLoads, 0) << "watching the tutorial starts no race";
    EXPECT_EQ(Page(), "Garage");
    dynamic_cast<MainMenu::Garage*>(Menu().windowsController->LastWindow())->Select();
    Frames(2);
    EXPECT_EQ(raceLoads, 1) << "the next choice goes straight to the race";
}

TEST(MenuRules, ClockTextAndTheQualityFactors) {
    // A score is game-time milliseconds; the clock shows the real time driven (score / 0.7).
    EXPECT_EQ(MainMenu::MainMenu::ClockText(58415), "01:23.45");
    // 83455 / 0.7 is about 119221 ms, which is 1 minute and 59.22 seconds; 420000 / 0.7 is exactly
    // 600000 ms, ten minutes.
    EXPECT_EQ(MainMenu::MainMenu::ClockText(83455), "01:59.22");
    EXPECT_EQ(MainMenu::MainMenu::ClockText(420000), "10:00.00");
    EXPECT_EQ(MainMenu::Loading::StatusText(0.45f), "Loading... 45%");
    EXPECT_EQ(MainMenu::Loading::StatusText(0.025f), "Loading... 2%"); // halves to even
    // Values 1 to 3 scale the resolution down and 4 is full size; 0 and 255, on either side of
    // that range, also give the full size and not an error.
    const std::pair<int, float> factors[] = {{0, 1}, {1, 0.3f}, {2, 0.45f}, {3, 0.6f}, {4, 1}, {255, 1}};
    for (auto [value, factor] : factors)
        EXPECT_EQ(MainMenu::Options::ResolutionFactor(value), factor) << value;
}

} // namespace
} // namespace sandboxtest
