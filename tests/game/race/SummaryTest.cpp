// The summary's rules: medals against the section's times in hundredths, the medal picture, the record,
// the own ghost's score, the awards in their order and the experience they add.
#include "game/race/Summary.h"

#include "game/catalogue/Stock.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/online/account/MantoAccount.h"
#include "game/persistence/Cells.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/race/Controller.h"
#include "game/race/Timer.h"
#include "game/ui/WindowsController.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <string>
#include <vector>

namespace {

// Every section's medal times: bronze, silver, gold, platinum.
constexpr int bronze = 60000, silver = 55000, gold = 50000, platinum = 45000;

// Builds the smallest catalogue the summary needs: one car and nine maps spread over three lands.
// Maps 0 to 2 take the first land, 3 to 5 the second and 6 to 8 the third, through m / 3. Both
// directions and all four sections of a map share the same medal times, so a test may change
// Info::map or Info::mapSection without changing the thresholds it is judged by.
CatalogueData Catalogue() {
    CatalogueData data;
    CarInfo& car = data.cars.emplace_back();
    car.key = "Car";
    for (int land = 0; land < 3; ++land)
        data.lands.emplace_back();
    for (int m = 0; m < 9; ++m) {
        MapInfo& map = data.maps.emplace_back();
        map.name = "M" + std::to_string(m);
        map.landInfo = data.lands[std::size_t(m / 3)];
        for (MapInfo::Type* type : {&map.downhill, &map.uphill})
            for (MapInfo::Section* s : {&type->sectionA, &type->sectionB, &type->sectionC, &type->fullRoute})
                s->times = {bronze, silver, gold, platinum};
    }
    return data;
}

// Copies the texts out of Info::awards in list order, so that comparing the result checks the
// order and any duplicates as well as which awards were given.
std::vector<std::string> AwardTexts() {
    std::vector<std::string> texts;
    for (const Award& award : Info::awards)
        texts.push_back(award.text);
    return texts;
}

// Gives each test a new profile, a reset engine and a Stock component holding the small catalogue.
// The tests set Info, Progress and MantoAccount through static state, which outlives a test, so
// both ends of the fixture reset what they touch.
class SummaryTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The reset comes before the Stock object is created, so that object belongs to the fresh
        // engine.
        platform::MainLoop::Reset();
        Info::Reset();
        MantoAccount::isSignedIn = false;
        Progress::CreateProfile();
        // With no daily rewards left, a finish gives just "Completed" and its medals. Tests that
        // want a daily award raise this number themselves.
        Progress::leftDailyRewards = 0;
        platform::GameObject::Create("Stock").AddComponent<Stock>(Catalogue());
        Info::map = 2;
        // Section 1 counts experience once: "Completed" is worth 200 and bronze 250 here, against
        // four times as much on section 3.
        Info::mapSection = 1;
    }
    void TearDown() override {
        MantoAccount::isSignedIn = false;
        Info::Reset();
        platform::MainLoop::Reset();
        ProfileFixture::TearDown();
    }
};

// Runs one finish per row against a progress entry prepared for that row. Medal times are compared
// in hundredths, which is the score divided by ten: 60004 gives 6000.4 and 60005 gives 6000.5,
// both rounding to bronze's 6000, while 60006 rounds to 6001 and misses it.
TEST_F(SummaryTest, MedalsPictureRecordAndGhostOfARun) {
    const struct Case {
        const char* name;
        int heldMedals; ///< bronze up to this many already won
        // Scores are times, so lower is better. A 0 in record or ghostScore means there is none
        // yet, so the run's score is then taken whatever it is.
        int record, ghostScore, score;
        // The picture shows what this run's time is worth, while medalsAfter is what the section
        // holds in total. With gold held, a run at 55000 shows picture 2 for silver and still
        // leaves 3 medals.
        int medalsAfter, picture;
        bool newRecord, ghostSaved;
        std::vector<std::string> medalAwards;
    } cases[] = {
        {"a cut score equal to bronze's wins bronze",
         0,
         0,
         0,
         bronze + 4,
         1,
         1,
         true,
         true,
         {"Bronze medal"}},
        {"half a hundredth rounds to the even one: still bronze",
         0,
         0,
         0,
         bronze + 5,
         1,
         1,
         true,
         true,
         {"Bronze medal"}},
        {"a hundredth slower than bronze: no medal", 0, 0, 0, bronze + 6, 0, 0, true, true, {}},
        {"faster than all four on a new section",
         0,
         0,
         0,
         platinum - 100,
         4,
         4,
         true,
         true,
         {"Bronze medal", "Silver medal", "Gold medal", "Platinum medal"}},
        {"gold held, a silver-fast run: nothing new, the silver picture",
         3,
         gold - 1000,
         gold - 1000,
         silver,
         3,
         2,
         false,
         false,
         {}},
        {"gold held, a platinum run: only platinum is new",
         3,
         gold - 1000,
         gold - 1000,
         platinum,
         4,
         4,
         true,
         true,
         {"Platinum medal"}},
        {"equal to the record: no new record, the ghost stays",
         1,
         bronze - 10,
         bronze - 10,
         bronze - 10,
         1,
         1,
         false,
         false,
         {}},
        {"strictly better than the record and the ghost",
         1,
         bronze - 10,
         bronze - 10,
         bronze - 24,
         1,
         1,
         true,
         true,
         {}},
        {"slower than the record but without an own ghost: the ghost is saved",
         2,
         silver - 500,
         0,
         silver,
         2,
         2,
         false,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The award list is static and Evaluate appends to it, so without this the texts of
        // earlier rows would pile up in the comparison below.
        Info::awards.clear();
        // This must stay a reference: Evaluate writes to the stored entry, and the checks below
        // read the result back through it.
        Progress::Map& entry = Info::Map();
        entry = Progress::Map();
        for (int m = 0; m < c.heldMedals; ++m)
            entry.medal.Set(m, 1);
        entry.SetRecord(c.record);
        Progress::SaveGhostScore(c.ghostScore);

        const Summary::Outcome out =
            Summary::Evaluate(c.score, Timer::ConvertScoreToMinutes(c.score), nullptr);
        EXPECT_EQ(out.score, c.score);
        EXPECT_EQ(out.medalCount, c.picture);
        // ToInt gives the number of medals here, not a bit mask: three medals set one by one read
        // as 3, not 7.
        EXPECT_EQ(entry.medal.ToInt(), c.medalsAfter);
        EXPECT_EQ(out.newRecord, c.newRecord);
        EXPECT_EQ(entry.Record(), c.newRecord ? c.score : c.record);
        EXPECT_EQ(out.recordText, c.newRecord ? "New record!" : Timer::ConvertScoreToMinutes(c.record));
        EXPECT_EQ(out.timeText, Timer::ConvertScoreToMinutes(c.score));
        EXPECT_EQ(out.ghostSaved, c.ghostSaved);
        // The ghost is judged against its own score, apart from the record. In the last row the
        // record is 54500 and there is no ghost, so a run of 55000 leaves the record alone but is
        // saved as the ghost.
        EXPECT_EQ(Progress::GhostScore(), c.ghostSaved ? c.score : c.ghostScore);
        std::vector<std::string> expected{"Completed"};
        expected.insert(expected.end(), c.medalAwards.begin(), c.medalAwards.end());
        EXPECT_EQ(AwardTexts(), expected);
    }
}

TEST_F(SummaryTest, AwardsInOrderAndTheirExperienceSavedAfterTheEarlierViewWasTaken) {
    Progress::SetExp(2000);
    Progress::leftDailyRewards = 3;
    Info::mapSection = 3; // the full route: four times the experience, the daily reward excepted
    const Summary::Outcome out = Summary::Evaluate(gold, "", nullptr);
    EXPECT_EQ(out.exp.level, 1);
    EXPECT_EQ(out.exp.value, 2000) << "the experience before this race's awards";
    EXPECT_EQ(AwardTexts(), (std::vector<std::string>{"Completed", "First win", "Bronze medal",
                                                      "Silver medal", "Gold medal"}));
    // "Completed" gives 4 * 200 = 800, "First win" a flat 250, and the three medals 4 * 1450 =
    // 5800. That makes 6850, so the profile ends at 8850.
    const int gained = 800 + 250 + 4 * (250 + 500 + 700);
    EXPECT_EQ(Progress::Exp(), 2000 + gained);
    EXPECT_EQ(Progress::leftDailyRewards, 2);

    // The progress was saved: a fresh load sees the medals, the record and the experience.
    ASSERT_TRUE(Progress::Load().Clean());
    EXPECT_EQ(Progress::Exp(), 2000 + gained);
    EXPECT_EQ(Info::Map().Record(), gold);
    EXPECT_EQ(Info::Map().medal.ToInt(), 3);
    EXPECT_EQ(Progress::GhostScore(), gold);
}

TEST_F(SummaryTest, FreeRideAwardsWithoutMedalsAndTheSignedInBookkeeping) {
    // A free ride's finish: route and daily reward only, while daily rewards are left.
    Progress::leftDailyRewards = 1;
    Summary::AddPrimaryMedals();
    // The first call uses up the last daily reward, so the second adds "Completed" alone. The
    // reward's text follows the number left: 3 gives "First win" and 1 gives "Third win".
    Summary::AddPrimaryMedals();
    EXPECT_EQ(AwardTexts(), (std::vector<std::string>{"Completed", "Third win", "Completed"}));
    EXPECT_EQ(Progress::leftDailyRewards, 0);

    // Signed in while the service is behind: the experience that is not from medals waits for it.
    MantoAccount::isSignedIn = true;
    Progress::SetDesynchronization(true);
    Storage::Set(IntCell::UnsynchronizedExp, 100);
    Award::BronzeMedal();
    Summary::SaveRecord();
    // SaveRecord adds up the whole award list: two "Completed", one "Third win" and the bronze
    // medal make 900.
    EXPECT_EQ(Progress::Exp(), 200 + 250 + 200 + 250);
    // Bronze's 250 is left out, and the other 650 is added to the 100 already waiting.
    EXPECT_EQ(Storage::Get(IntCell::UnsynchronizedExp), 100 + 200 + 250 + 200);
    EXPECT_TRUE(Progress::Desynchronization());

    // In step with the service: the upload (which sends nothing yet) and nothing kept aside.
    Progress::SetDesynchronization(false);
    Storage::Set(IntCell::UnsynchronizedExp, 0);
    Summary::SaveRecord();
    EXPECT_EQ(Storage::Get(IntCell::UnsynchronizedExp), 0);
    EXPECT_FALSE(Progress::Desynchronization());
}

// Builds the summary as a window over a finished race, instead of calling Evaluate directly. The
// controller, its timer and the Finished phase are in place before the window is created, and the
// result is read straight afterwards without running a frame.
TEST_F(SummaryTest, TheWindowWeighsTheFinishedRacesClockOnce) {
    platform::GameObject& canvas = platform::GameObject::Create<platform::RectTransform>("Canvas");
    WindowsController stack(canvas, canvas.transform(), nullptr, true);
    platform::GameObject& race = platform::GameObject::Create("Race");
    Controller& controller = race.AddComponent<Controller>();
    Timer& timer = race.AddComponent<Timer>();
    controller.timer = &timer;
    Library::controller = &controller;
    timer.Launch();
    for (int step = 0; step < 3500; ++step) // 70 s: score 49000, gold
        timer.FixedUpdate();
    controller.racePhase = RacePhase::Finished;

    Summary& summary = stack.Create<Summary>(Summary::Template());
    // 3500 steps of 14 make 49000, which lies between platinum's 45000 and gold's 50000. At 700
    // score units a second that is 70 seconds, shown as 01:10.00.
    EXPECT_EQ(summary.Result().score, 49000);
    EXPECT_EQ(summary.Result().medalCount, 3);
    EXPECT_EQ(summary.timeText->text, "01:10.00");
    EXPECT_EQ(summary.medalName->text, "Gold");
    EXPECT_TRUE(summary.newRecordBadge->activeSelf());
    EXPECT_FALSE(summary.recordChip->activeSelf());
    EXPECT_EQ(Info::Map().Record(), 49000);
    // A second evaluation would add another "Completed" and make the count five.
    EXPECT_EQ(Info::awards.size(), 4u) << "Completed and three medals, once";
    // The static pointer refers to this test's controller, so it is cleared before the fixture
    // resets the engine.
    Library::controller = nullptr;
}

} // namespace
