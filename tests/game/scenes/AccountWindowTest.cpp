// The account window at the end of a race, on a race stack of its own (no blocker, owned by a component
// as the race's interface is), and in its menu form: the awards come one by one into the bar at the
// pace of scaled time, a level-up sounds once and runs the bar back, closing mid-animation freezes and
// clears, and what Continue sends.
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/core/SoundController.h"
#include "game/menu/AccountWindows.h"
#include "game/menu/Highscore.h"
#include "game/online/account/MantoAccount.h"
#include "game/online/scores/PendingScores.h"
#include "game/persistence/Award.h"
#include "game/persistence/Exp.h"
#include "game/persistence/Progress.h"
#include "game/ui/WindowsController.h"
#include "platform/app/MainLoop.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <memory>

namespace {

using MainMenu::Account;

/// Stands for the race's interface: the owner of the race's stack.
class AccountTestRaceUi : public platform::Component {};

class AccountWindowTest : public ProfileFixture {
protected:
    // 50 frames a second at the game's time scale: 0.014 s of scaled time a frame.
    static constexpr int frameRate = 50;
    static constexpr float scaledFrame = 0.7f / frameRate;

    void SetUp() override {
        ProfileFixture::SetUp();
        platform::MainLoop::Reset();
        platform::MainLoop::clock = platform::MainLoop::Clock::Virtual;
        platform::Time::targetFrameRate = frameRate;
        platform::Time::timeScale = 0.7f;
        ASSERT_TRUE(platform::Font::LoadDefaults().ok());
        Info::Reset();
        MantoAccount::Reset();
        PendingScores::Reset();
        sheet = &platform::GameObject::Create<platform::RectTransform>("Sheet").transform();
        race = &platform::GameObject::Create("RaceUi").AddComponent<AccountTestRaceUi>();
        stack = std::make_unique<WindowsController>(*race, *sheet, nullptr, true);
        sound = &platform::GameObject::Create("Sound").AddComponent<SoundController>(SoundController::Sounds{});
    }
    void TearDown() override {
        stack->Dispose();
        stack.reset();
        platform::Object::Destroy(&sound->gameObject());
        platform::MainLoop::RunFrame();
        platform::Time::timeScale = 1;
        Info::Reset();
        MantoAccount::Reset();
        PendingScores::Reset();
        platform::MainLoop::Reset();
        ProfileFixture::TearDown();
    }

    /// The race-end form as the race's interface opens it: on its stack, then ShowAccount.
    Account& OpenInRace(int totalExp) {
        Account& account = stack->Create<Account>(Account::Template());
        account.ShowAccount(true, Exp(totalExp));
        return account;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::MainLoop::RunFrame();
    }
    static float Bar(const Account& account) { return account.expBar->fillAmount; }
    /// One-shot players of the level-up sound started so far (each lives for the sound's length).
    int LevelUpSounds() const {
        const platform::AudioClipPtr levelUp = platform::SoundLibrary::Get("level-up");
        int count = 0;
        const platform::Transform& t = sound->transform();
        for (int i = 0; i < t.childCount(); ++i)
            if (auto* source = t.GetChild(i).gameObject().GetComponent<platform::AudioSource>())
                count += source->clip == levelUp ? 1 : 0;
        return count;
    }
    static std::string RowText(const Account& account, int i, bool value) {
        auto* row = account.awardsContainer->GetChild(i).gameObject().GetComponent<MainMenu::AccountAwardRow>();
        return row ? (value ? row->value->text : row->text->text) : "?";
    }

    platform::Transform* sheet = nullptr;
    AccountTestRaceUi* race = nullptr;
    std::unique_ptr<WindowsController> stack;
    SoundController* sound = nullptr;
};

TEST_F(AccountWindowTest, WithoutAwardsTheRaceFormShowsLevelAndBarAndStartsNothing) {
    Account& account = OpenInRace(2080 + 1000); // level 2, 1000 of 2163
    EXPECT_FALSE(account.Popup()) << "the race's stack has no blocker";
    EXPECT_EQ(account.accountLevel->text, "Level 2");
    EXPECT_FLOAT_EQ(Bar(account), 1000.0f / 2163.0f);
    EXPECT_TRUE(account.gameContainer->activeSelf());
    EXPECT_FALSE(account.menuContainer->activeSelf());
    EXPECT_TRUE(account.highscoreObject->activeSelf());
    EXPECT_FALSE(account.Animating());
    Frames(10);
    EXPECT_EQ(account.AwardRows(), 0);
    EXPECT_FLOAT_EQ(Bar(account), 1000.0f / 2163.0f);
}

TEST_F(AccountWindowTest, AwardsComeOneBySecondOfScaledTimeAndALevelUpSoundsOnceAndRunsTheBarBack) {
    Award::RouteCompleted(); // 200
    Award::FirstFewWins(3);  // 250: crosses level 1 (1700 + 200 + 250 > 2080)
    Award::GoldMedal();      // 700
    Account& account = OpenInRace(1700);
    ASSERT_TRUE(account.Animating());
    EXPECT_EQ(account.AwardRows(), 1) << "the first row at once";
    EXPECT_EQ(RowText(account, 0, false), "Completed");
    EXPECT_EQ(RowText(account, 0, true), "+200 EXP");

    // Each award: the bar's 0.5 s fill, then a 0.5 s pause: the next row only after 1 s of scaled time.
    std::vector<float> rowTimes{0};
    float scaled = 0, lowest = 1, previous = Bar(account);
    bool ranBack = false;
    int sounds = 0, playing = LevelUpSounds(); // players started, each gone after the sound's length
    while (account.Animating() && scaled < 10) {
        Frames(1);
        if (const int now = LevelUpSounds(); now != playing) {
            sounds += std::max(0, now - playing);
            playing = now;
        }
        scaled += scaledFrame;
        if (account.AwardRows() > int(rowTimes.size())) rowTimes.push_back(scaled);
        ranBack = ranBack || (Bar(account) < previous && account.AwardRows() == 2);
        previous = Bar(account);
        lowest = std::min(lowest, Bar(account));
    }
    ASSERT_EQ(rowTimes.size(), 3u);
    EXPECT_GE(rowTimes[1] - rowTimes[0], 1.0f - 1e-3f);
    EXPECT_GE(rowTimes[2] - rowTimes[1], 1.0f - 1e-3f);
    EXPECT_LT(rowTimes[2] - rowTimes[1], 1.1f);
    EXPECT_EQ(RowText(account, 1, false), "First win");
    EXPECT_EQ(RowText(account, 2, true), "+700 EXP");

    EXPECT_EQ(sounds, 1) << "one level crossed: the sound once";
    EXPECT_TRUE(ranBack) << "after the level-up the bar runs from the old progress down to the new";
    EXPECT_EQ(account.accountLevel->text, "Level 2");
    // 1700 + 1150 = 2850: level 2 with 770 of 2163.
    EXPECT_FLOAT_EQ(Bar(account), 770.0f / 2163.0f);
    EXPECT_EQ(Info::awards.size(), 3u) << "the list is emptied when the window closes, not before";
}

TEST_F(AccountWindowTest, ClosingMidAnimationFreezesTheBarRemovesTheRowsAndTheRoutineEndsUntouched) {
    Award::RouteCompleted();
    Award::GoldMedal();
    Award::PlatinumMedal();
    Account& account = OpenInRace(0);
    Frames(10); // the first fill under way
    const float frozen = Bar(account);
    ASSERT_GT(frozen, 0.0f);
    ASSERT_LT(frozen, 200.0f / 2080.0f);

    stack->Close(account);
    EXPECT_TRUE(Info::awards.empty());
    EXPECT_EQ(account.AwardRows(), 0);
    EXPECT_FALSE(account.loop);
    // Something the next race adds meanwhile is not taken by the old routine.
    Award::SilverMedal();
    Frames(int(0.5f / scaledFrame) + 2);
    EXPECT_FALSE(account.Animating()) << "ended within 0.5 s of scaled time";
    EXPECT_FLOAT_EQ(Bar(account), frozen);
    EXPECT_EQ(account.AwardRows(), 0);
    EXPECT_EQ(Info::awards.size(), 1u);
}

TEST_F(AccountWindowTest, AfterAFreeRideTheTableIsHiddenAndContinuePostsNothing) {
    MantoAccount::isSignedIn = true;
    MantoAccount::nick = "Speedy";
    Info::map = 1;
    Info::mapSection = 2;
    Progress::Map& entry = Info::Map();
    entry.SetRecord(61000);

    Info::freeRide = true;
    Account& account = OpenInRace(0);
    EXPECT_FALSE(account.highscoreObject->activeSelf());
    account.Continue();
    EXPECT_FALSE(account.IsOpen());
    EXPECT_TRUE(PendingScores::Load().empty());
    EXPECT_TRUE(PendingScores::InFlight().empty());

    // A race for real: the record goes to the kept records to be sent (map 1, downhill, C: id 11).
    Info::freeRide = false;
    Account& again = OpenInRace(0);
    EXPECT_TRUE(again.highscoreObject->activeSelf());
    again.Continue();
    EXPECT_EQ(PendingScores::Load(), (PendingScores::Table{{11, 61000}}));
}

TEST_F(AccountWindowTest, TheMenuFormShowsNoRowsAndContinueOnlyCloses) {
    // A stack owned by something that is not a race: the menu's form.
    MantoAccount::isSignedIn = true;
    MantoAccount::nick = "Speedy";
    Info::map = 0;
    Info::Map().SetRecord(50000);
    Award::RouteCompleted(); // left by a race: the menu form leaves it alone
    Account& account = stack->Create<Account>(Account::Template());
    account.ShowAccount(false, Exp(500));
    EXPECT_EQ(account.accountName->text, "Speedy");
    EXPECT_FALSE(account.gameContainer->activeSelf());
    EXPECT_TRUE(account.menuContainer->activeSelf());
    Frames(80);
    EXPECT_EQ(account.AwardRows(), 0);
    EXPECT_FALSE(account.Animating());
    account.Continue();
    EXPECT_FALSE(account.IsOpen());
    EXPECT_EQ(Info::awards.size(), 1u);
    EXPECT_TRUE(PendingScores::Load().empty());
}

TEST_F(AccountWindowTest, TheTableReplacesTheWindowAndKnowsItIsInARace) {
    Account& account = OpenInRace(0);
    account.LoadHighscore();
    auto* table = dynamic_cast<MainMenu::Highscore*>(stack->LastWindow());
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(account.IsOpen());
    EXPECT_TRUE(table->inRace);
    EXPECT_TRUE(table->returnField->activeSelf()) << "the back control in a race";
    EXPECT_FALSE(table->menuHeader->activeSelf());
}

} // namespace
