// The score table window against the real service, on a race's stack with the race's progress display:
// what each opening asks for (who is signed in, whether the section was played), the ten rows it writes
// from the reply, the player's row in the selection colour, and the rows kept across openings.
#include "game/core/Info.h"
#include "game/menu/Highscore.h"
#include "game/online/account/ServerHelper.h"
#include "game/online/account/SignUpData.h"
#include "game/online/scores/ServerHelper.h"
#include "game/online/web/Response.h"
#include "game/persistence/Progress.h"
#include "game/race/Timer.h"
#include "game/ui/WindowsController.h"
#include "game/ui/look/Palette.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/online/OnlineFixture.h"

#include <memory>

namespace onlinetest {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;
using MainMenu::Highscore;

/// Stands for the race's interface, the owner of the race's stack.
class HighscoreTestRaceUi : public platform::Component {};

class HighscoreWindowTest : public OnlineFixture {
protected:
    static constexpr int mapId = 8 * 1 + 4 * 0 + 2 + 1; // map 1, downhill, section C

    void SetUp() override {
        OnlineFixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(platform::Font::LoadDefaults().ok());
        Info::Reset();
        Info::map = 1;
        Info::mapSection = 2;
        sheet = &platform::GameObject::Create<platform::RectTransform>("Sheet").transform();
        race = &platform::GameObject::Create("RaceUi").AddComponent<HighscoreTestRaceUi>();
        stack = std::make_unique<WindowsController>(*race, *sheet, nullptr, true);
    }
    void TearDown() override {
        if (stack) stack->Dispose();
        stack.reset();
        Info::Reset();
        OnlineFixture::TearDown();
    }

    int SignUp(const std::string& email, const std::string& nick) {
        const Common::Account::SignUpData data(Common::Account::FormTexts{email, "12/31/1990", "pw", "pw"}, nick,
                                               "en_US");
        Outcome outcome;
        Common::Account::ServerHelper::SignUp(MakeRequest(outcome, false), data);
        EXPECT_TRUE(RunUntil([&] { return outcome.Ended(); }));
        return Common::Server::Web::Response(outcome.text).Int().value_or(-1);
    }
    /// Posts a score for the section as the given player, then signs them out again.
    void Post(const std::string& email, const std::string& nick, int id, int score) {
        MantoAccount::SignIn(email, nick, "pw", LocalAccount{id});
        Outcome outcome;
        ServerHelper::SetHighscore(MakeRequest(outcome, false), mapId, score);
        ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); }));
        ASSERT_EQ(outcome.calls, std::vector<std::string>{"complete"}) << outcome.text;
        MantoAccount::LogOut();
    }

    /// Opens the table as the account window does in a race, and waits for its reply.
    Highscore& Open() {
        auto& table = static_cast<Highscore&>(stack->GetOrCreate(Highscore::Template()));
        table.display = display;
        table.inRace = true;
        display->calls.clear();
        stack->Create(Highscore::Template());
        EXPECT_TRUE(RunUntil([&] { return !display->calls.empty(); }));
        EXPECT_EQ(display->calls, std::vector<std::string>{"close"}) << "the race's display, closed once";
        platform::MainLoop::RunFrame();
        return table;
    }
    /// The form fields after the hash, up to the header.
    static Fields Sent(const Highscore& table) {
        Fields fields = table.LastConnection()->GetForm().Fields();
        Fields own;
        for (const auto& field : fields)
            if (field.first.starts_with("Zarn_MOB_Score::") || field.first == "serverAction" || field.first == "get")
                own.push_back(field);
        return own;
    }
    static std::vector<std::string> RowTexts(const Highscore& table, int i) {
        MainMenu::TableRowScore* row = table.Row(i);
        if (!row) return {"no row"};
        return {row->place->text, row->name->text, row->time->text};
    }
    static platform::Color Plate(const Highscore& table, int i) { return table.Row(i)->Background->color; }

    platform::Transform* sheet = nullptr;
    HighscoreTestRaceUi* race = nullptr;
    std::unique_ptr<WindowsController> stack;
};

TEST_F(HighscoreWindowTest, SignedOutOrNeverPlayedItOnlyFetchesSignedInWithARecordItSendsAndFetchesAtOnce) {
    const int other = SignUp("o@example.com", "Other");
    const int mine = SignUp("p@example.com", "Speedy");
    Post("o@example.com", "Other", other, 95000);

    // Nobody signed in: user id -1, a fetch only, nobody's row marked.
    Highscore& table = Open();
    EXPECT_EQ(Sent(table), (Fields{{"Zarn_MOB_Score::user_id", "-1"},
                                   {"Zarn_MOB_Score::map_id", std::to_string(mapId)},
                                   {"serverAction", "getHighscore"}}));
    ASSERT_TRUE(table.TableLoaded());
    EXPECT_EQ(RowTexts(table, 0), (std::vector<std::string>{"1", "Other", Timer::ConvertScoreToMinutes(95000)}));
    EXPECT_EQ(RowTexts(table, 0)[2], "02:15.71") << "the real time driven: 95000 / 0.7 ms";
    for (int i = 1; i < Highscore::rows; ++i)
        EXPECT_EQ(RowTexts(table, i), (std::vector<std::string>{"", "", ""})) << i;
    EXPECT_EQ(Plate(table, 0), MainMenu::TableRowScore::NeutralColor());
    EXPECT_TRUE(table.returnField->activeSelf()) << "the back control in a race";
    MainMenu::TableRowScore* first = table.Row(0);

    // Signed in on a section never played: still a fetch only, under the player's id.
    MantoAccount::SignIn("p@example.com", "Speedy", "pw", LocalAccount{mine});
    table.Quit();
    Open();
    EXPECT_EQ(Sent(table), (Fields{{"Zarn_MOB_Score::user_id", std::to_string(mine)},
                                   {"Zarn_MOB_Score::map_id", std::to_string(mapId)},
                                   {"serverAction", "getHighscore"}}));

    // With a record: one request sends it and brings the table back; the player's row is marked, and
    // in a race the other rows keep their plates.
    Info::Map().SetRecord(93210);
    table.Quit();
    Open();
    EXPECT_EQ(Sent(table), (Fields{{"Zarn_MOB_Score::user_id", std::to_string(mine)},
                                   {"Zarn_MOB_Score::map_id", std::to_string(mapId)},
                                   {"Zarn_MOB_Score::value", "93210"},
                                   {"serverAction", "setHighscore"},
                                   {"get", "1"}}));
    EXPECT_EQ(RowTexts(table, 0)[1], "Speedy");
    EXPECT_EQ(RowTexts(table, 1)[1], "Other");
    EXPECT_EQ(Plate(table, 0), Palette::Float(Palette::focus)) << "the selection colour";
    EXPECT_EQ(Plate(table, 1), MainMenu::TableRowScore::NeutralColor());

    // The rows were made once: the same ten objects after three openings.
    EXPECT_EQ(table.Row(0), first);
    EXPECT_EQ(table.container->childCount(), 1 + Highscore::rows);
}

TEST_F(HighscoreWindowTest, AShortReplyLeavesTheLowerRowsEmptyAndAnEmptyScoreShowsNoTime) {
    Highscore& table = Open();
    ASSERT_TRUE(table.TableLoaded());
    table.Show(Common::Server::Web::Response("1\t56000\tAda\n2\t\tBo\n3\t58100\tCy\n"));
    EXPECT_EQ(RowTexts(table, 0), (std::vector<std::string>{"1", "Ada", Timer::ConvertScoreToMinutes(56000)}));
    EXPECT_EQ(RowTexts(table, 1), (std::vector<std::string>{"2", "Bo", ""}));
    EXPECT_EQ(RowTexts(table, 2)[1], "Cy");
    for (int i = 3; i < Highscore::rows; ++i)
        EXPECT_EQ(RowTexts(table, i), (std::vector<std::string>{"", "", ""})) << i;
    // A reply that is not a table leaves no stale rows behind either.
    table.Show(Common::Server::Web::Response("1\tfast\tAda\n"));
    EXPECT_EQ(RowTexts(table, 0), (std::vector<std::string>{"1", "Ada", ""}));
    EXPECT_EQ(RowTexts(table, 1), (std::vector<std::string>{"", "", ""}));
}

} // namespace
} // namespace onlinetest
