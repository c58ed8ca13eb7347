// Progress: the record and ghost-time texts, medal letters, unlocking, daily rewards, the merge of the
// service's copy through the upload seam, and stored texts that cannot be read.
#include "game/persistence/Progress.h"

#include "game/core/Info.h"
#include "game/persistence/DataWriter.h"
#include "game/persistence/Parser.h"
#include "game/persistence/Storage.h"
#include "game/util/DateUtils.h"
#include "platform/io/PlayerPrefs.h"
#include "tests/game/persistence/ProfileFixture.h"

using platform::PlayerPrefs;

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A new writer for each call, since GetText appends to what the writer already holds and older
// text would end up in the result.
std::string TextOf(const IWritableData& record) {
    DataWriter writer("\n");
    return writer.GetText(record);
}

// The experience, then 72 entries for 9 maps x 2 types x 4 sections, each with no time and no
// medal. The letter ends an entry without a space, so the length is 2 + 72 x 3 = 218.
const std::string newRecordText = "0 " + Repeat("0 A", 72);

// Starts each test with a newly created profile. Info and Progress keep their state in static
// members that outlive a test, so the values the tests depend on are reset by hand.
class ProgressProfile : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Info::map = Info::mapType = Info::mapSection = 0;
        Info::awards.clear();
        Progress::leftDailyRewards = 0;
        Progress::uploadEndpoint = nullptr;
        // This comes last, because it writes to the store that the base class has just opened.
        Progress::CreateProfile();
    }
    void TearDown() override {
        // An endpoint set by a test refers to that test's local variables, so it must not stay in
        // place after they are gone.
        Progress::uploadEndpoint = nullptr;
        Info::awards.clear();
        ProfileFixture::TearDown();
    }
    // Gives bronze on sections 0 to 2, which is what makes a map completed. The full route,
    // section 3, is left out on purpose.
    static void Complete(int type, int map) {
        for (int section = 0; section < 3; ++section)
            Progress::GetMap(type, map, section).medal.SetBronze(1);
    }
};

} // namespace

TEST_F(ProgressProfile, ANewProfileWritesTheFullLayouts) {
    EXPECT_EQ(Storage::Get(StringCell::Progress), newRecordText);
    EXPECT_EQ(newRecordText.size(), 218u);
    EXPECT_EQ(Storage::Get(StringCell::GhostTime), Repeat("0 ", 72));
    EXPECT_EQ(Storage::Get(StringCell::GhostTime).size(), 144u);
    EXPECT_TRUE(Progress::HasStoredProfile());
    // Deleting the progress cell alone is enough for the profile to count as not stored.
    PlayerPrefs::DeleteKey("s3");
    EXPECT_FALSE(Progress::HasStoredProfile());
}

TEST_F(ProgressProfile, MedalsAreBitsWrittenAsOneLetter) {
    // The letter is 'A' plus the bits, so 5 gives 'F'. The array lists the bits from the lowest
    // up: bronze 1, silver 2, gold 4, platinum 8.
    const struct {
        std::uint8_t content;
        char letter;
        int count;
        std::array<int, 4> bits;
    } medals[] = {
        {0, 'A', 0, {0, 0, 0, 0}},  // no medal
        {5, 'F', 2, {1, 0, 1, 0}},  // bronze and gold
        {8, 'I', 1, {0, 0, 0, 1}},  // platinum only
        {15, 'P', 4, {1, 1, 1, 1}}, // all four
    };
    for (const auto& m : medals) {
        Progress::Medal medal(m.content);
        EXPECT_EQ(medal.ToInt(), m.count);
        EXPECT_EQ(medal.ToArray(), m.bits);
        Progress::Record record;
        record.maps[0][0][0].medal = medal;
        // The record text starts with "0 0 A", so index 4 is the medal letter of the first entry.
        EXPECT_EQ(TextOf(record)[4], m.letter) << int(m.content);
    }
    Progress::Medal medal;
    // Any value other than 0 sets just the one bit, so 7 does not spill into the neighbouring
    // medals. Silver is set and cleared again, which leaves the gold bit, 4.
    medal.SetGold(7);
    medal.SetSilver(1);
    medal.SetSilver(0);
    EXPECT_EQ(medal.RawContent(), 4);
}

TEST_F(ProgressProfile, RecordsAndGhostTimesAreWrittenMapThenTypeThenSection) {
    Progress::SetExp(2500);
    Progress::Map& entry = Progress::GetMap(1, 2, 3); // uphill, map 2, full route: entry 2 x 8 + 4 + 3
    entry.SetRecord(41234);
    entry.medal = Progress::Medal(15);
    // SaveGhostScore takes only the time and finds its place through the current selection in
    // Info, so the selection must be made first.
    Info::mapType = 1, Info::map = 2, Info::mapSection = 3;
    Progress::SaveGhostScore(40000);
    Progress::SaveRecord();

    std::string record = "2500 ", ghosts;
    for (int i = 0; i < 72; ++i) {
        record += i == 23 ? "41234 P" : "0 A";
        ghosts += i == 23 ? "40000 " : "0 ";
    }
    EXPECT_EQ(Storage::Get(StringCell::Progress), record);
    EXPECT_EQ(Storage::Get(StringCell::GhostTime), ghosts);

    // The values in memory are cleared without being saved, so the figures below can come only
    // from the stored texts.
    Progress::SetExp(0);
    entry.SetRecord(0);
    Reopen();
    ASSERT_TRUE(Progress::Load().Clean());
    EXPECT_EQ(Progress::Exp(), 2500);
    EXPECT_EQ(Progress::GetMap(1, 2, 3).Record(), 41234);
    EXPECT_EQ(Progress::GetMap(1, 2, 3).medal.Platinum(), 1);
    // The same map and section in the other type is still unplayed, so the two types do not share
    // an entry.
    EXPECT_FALSE(Progress::GetMap(0, 2, 3).IsPlayed());
    EXPECT_EQ(Progress::GhostScore(), 40000);
    EXPECT_TRUE(Progress::HaveGhostScore());
    // The ghost time belongs to the selected entry. Switching only the type leads to one that has
    // none.
    Info::mapType = 0;
    EXPECT_FALSE(Progress::HaveGhostScore());
}

TEST_F(ProgressProfile, MapsUnlockFromThePreviousMapOrTheSamePlaceOfThePreviousLand) {
    EXPECT_TRUE(Progress::IsMapUnlocked(0, 0));
    EXPECT_FALSE(Progress::IsMapUnlocked(0, 1));

    // Bronze on the first two sections and on the full route leaves section 2 open, so map 0 is
    // not completed yet.
    Progress::GetMap(0, 0, 0).medal.SetBronze(1);
    Progress::GetMap(0, 0, 1).medal.SetBronze(1);
    Progress::GetMap(0, 0, 3).medal.SetBronze(1);
    EXPECT_FALSE(Progress::IsMapUnlocked(0, 1)) << "the full route does not stand in for section C";

    Complete(0, 0);
    // Map 1 opens through the map before it, and map 3 through the map three places back, as each
    // land has three maps. Map 2 still waits for map 1, and map 4 for map 1 or map 3.
    const std::pair<int, bool> afterMap0[] = {{1, true}, {2, false}, {3, true}, {4, false}};
    for (const auto& [map, unlocked] : afterMap0)
        EXPECT_EQ(Progress::IsMapUnlocked(0, map), unlocked) << map;
    EXPECT_FALSE(Progress::IsMapUnlocked(1, 1)) << "uphill unlocks on its own";

    Complete(0, 1);
    EXPECT_TRUE(Progress::IsMapUnlocked(0, 4)) << "map 3 or map 1 opens map 4";
    // A map index below 0 or past the last one, 8, counts as not completed.
    EXPECT_FALSE(Progress::IsMapCompleted(0, -1));
    EXPECT_FALSE(Progress::IsMapCompleted(0, 9));

    Info::mapSection = 1;
    // Map 5 itself is still locked at this point, yet its next section is open. From section 3 the
    // next step is map 6, which needs map 5 or map 3, and neither is completed.
    Info::map = 5;
    EXPECT_TRUE(Progress::IsNextMapUnlocked()) << "the next section of the same map is always open";
    Info::mapSection = 3;
    EXPECT_FALSE(Progress::IsNextMapUnlocked());
    Info::map = 0;
    EXPECT_TRUE(Progress::IsNextMapUnlocked());
}

TEST_F(ProgressProfile, DailyRewardsRefillOncePerDayAndCountDown) {
    // Counts how often the callback runs: once for a refill, and not at all on a second launch the
    // same day.
    int updates = 0;
    const auto update = [&] { ++updates; };
    Progress::GetDailyReward();
    EXPECT_TRUE(Info::awards.empty()) << "none left: no daily award";
    EXPECT_EQ(Progress::leftDailyRewards, 0);

    Progress::leftDailyRewards = 1;
    Progress::SetLeftDailyRewards("2000-01-01", update);
    EXPECT_EQ(Progress::leftDailyRewards, 3) << "a new day refills whatever was left";
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Storage::Get(StringCell::LastPlayed), TodayDate());

    Progress::GetDailyReward();
    // The refill above has stored today's date, so passing the stored date back changes nothing
    // and the count stays at 3 - 1 = 2.
    Progress::SetLeftDailyRewards(Storage::Get(StringCell::LastPlayed), update);
    EXPECT_EQ(Progress::leftDailyRewards, 2) << "a second launch the same day refills nothing";
    EXPECT_EQ(updates, 1);

    // Three calls with only two rewards left. The last one finds none and adds no award, so the
    // list ends with three in all. The award text follows from the number left: 3 gives the first
    // win and 1 the third.
    Progress::GetDailyReward();
    Progress::GetDailyReward();
    Progress::GetDailyReward();
    ASSERT_EQ(Info::awards.size(), 3u);
    EXPECT_EQ(Info::awards[0].text, "First win");
    EXPECT_EQ(Info::awards[1].text, "Second win");
    EXPECT_EQ(Info::awards[2].text, "Third win");
    EXPECT_EQ(Progress::leftDailyRewards, 0);
}

TEST_F(ProgressProfile, TheStoredDailyRewardCountIsHeldToThree) {
    struct Case {
        int stored;
        int loaded;
    } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {255, 3}}; // 255: a forged or damaged byte
    for (const Case& c : cases) {
        // The byte is written straight to the store, past the game's own counting, so that only
        // the limit applied on loading can hold it to 3.
        Storage::Set(ByteCell::LeftDailyRewards, c.stored);
        Progress::LoadLeftDailyRewards();
        EXPECT_EQ(Progress::leftDailyRewards, c.loaded) << c.stored;
    }
    Info::awards.clear();
    // The last case has just loaded 3, so five races use up those three and the last two get
    // nothing.
    for (int race = 0; race < 5; ++race)
        Progress::GetDailyReward();
    EXPECT_EQ(Info::awards.size(), 3u) << "never more than three daily awards in a day";
}

// A game that dies without its quit: the next start reads the count the store holds. The day's renewal
// and each saved record keep it, so neither today's rewards are lost nor a granted one handed out again.
TEST_F(ProgressProfile, TheDailyRewardCountIsStoredWithoutWaitingForTheQuit) {
    Storage::Set(ByteCell::LeftDailyRewards, 0); // yesterday's rewards all used
    Progress::SetLeftDailyRewards("2000-01-01", [] {});
    EXPECT_EQ(Storage::Get(ByteCell::LeftDailyRewards), 3) << "stored as the day is marked renewed";

    Progress::GetDailyReward();
    Progress::AddExp(250);
    Progress::SaveRecord();
    EXPECT_EQ(Storage::Get(ByteCell::LeftDailyRewards), 2) << "stored with the experience its award added";

    // Zero in memory means that the 2 below must come from the store. The stored date is today's,
    // so the call after the load must not refill the count to 3.
    Progress::leftDailyRewards = 0; // the next start
    Progress::LoadLeftDailyRewards();
    Progress::SetLeftDailyRewards(Storage::Get(StringCell::LastPlayed), [] {});
    EXPECT_EQ(Progress::leftDailyRewards, 2);
}

// Merge works on two records passed to it and needs no stored profile, so this test does without
// the fixture.
TEST(ProgressMerge, TheFasterEntryWinsAndLocalMedalsBringTheirExperience) {
    // A time of 0 means never finished and loses to a real time. When the local entry wins, only
    // medals the service lacks bring experience: 0b11 against 0b01 adds silver, worth 500, or 4 x
    // 500 = 2000 on the full route. A winning service entry brings no gain.
    const struct {
        const char* what;
        int section, localRecord, localMedals, serviceRecord, serviceMedals;
        bool localWins;
        int expGain;
    } rows[] = {
        {"local faster, adds silver", 0, 30000, 0b11, 32000, 0b01, true, 500},
        {"the same on the full route", 3, 30000, 0b11, 32000, 0b01, true, 2000},
        {"equal records: the service's", 0, 30000, 0b11, 30000, 0b01, false, 0},
        {"local slower: the service's", 1, 35000, 0b1000, 32000, 0b01, false, 0},
        {"never finished locally", 2, 0, 0, 32000, 0b01, false, 0},
        {"never finished on the service", 2, 30000, 0b111, 0, 0, true, 250 + 500 + 700},
    };
    for (const auto& row : rows) {
        Progress::Record local, service;
        service.exp = 9000;
        // The local total must not enter the result. It is 1 so that adding it by mistake would
        // show up in the sum below.
        local.exp = 1;
        auto& mine = local.maps[1][4][row.section];
        mine.SetRecord(row.localRecord);
        mine.medal = Progress::Medal(static_cast<std::uint8_t>(row.localMedals));
        auto& theirs = service.maps[1][4][row.section];
        theirs.SetRecord(row.serviceRecord);
        theirs.medal = Progress::Medal(static_cast<std::uint8_t>(row.serviceMedals));

        const Progress::Record merged = Progress::Record::Merge(service, local);
        const auto& result = merged.maps[1][4][row.section];
        EXPECT_EQ(result.Record(), row.localWins ? row.localRecord : row.serviceRecord) << row.what;
        // The winning entry keeps its own medals and the two sets are not joined. In the slower
        // local row the platinum medal is therefore not carried over.
        EXPECT_EQ(result.medal.RawContent(), row.localWins ? row.localMedals : row.serviceMedals) << row.what;
        EXPECT_EQ(merged.exp, 9000 + row.expGain) << row.what;
    }
}

TEST_F(ProgressProfile, SynchronizeHandsTheMergedRecordToTheUploadSeam) {
    Progress::GetMap(0, 0, 0).SetRecord(30000);
    Progress::GetMap(0, 0, 0).medal = Progress::Medal(0b11);
    // Experience that the service has not yet received. It is added to the merged total and goes
    // back to 0 once the upload has succeeded.
    Storage::Set(IntCell::UnsynchronizedExp, 100);
    Progress::SetDesynchronization(true);
    Progress::Record service;
    service.exp = 4000;
    service.maps[0][0][0].SetRecord(32000);
    service.maps[0][0][0].medal = Progress::Medal(0b01);
    // The reply is a version number and then a record. Each Synchronize call reads it through its
    // own parser, because reading moves the position forward.
    const std::string reply = "7 " + TextOf(service);

    // Without an endpoint nothing is sent and nothing changes.
    Parser quiet(reply);
    Progress::Synchronize(quiet);
    EXPECT_EQ(Progress::Exp(), 0);
    EXPECT_TRUE(Progress::Desynchronization());

    int version = -1;
    std::string sent;
    std::function<void()> apply;
    // This endpoint only keeps what it is given. The success callback is run later by the test, so
    // the upload and the taking over of its result can be checked apart.
    Progress::uploadEndpoint = [&](int v, const std::string& text, std::function<void()> onSuccess, auto) {
        version = v, sent = text, apply = std::move(onSuccess);
    };
    Parser parser(reply);
    Progress::Synchronize(parser);
    EXPECT_EQ(version, 7);
    Progress::Record merged;
    Parser sentParser(sent);
    merged.LoadFromText(sentParser);
    // The service's 4000, then 500 for silver on an ordinary section, since bronze is already
    // there, and the 100 waiting locally.
    EXPECT_EQ(merged.exp, 4000 + 500 + 100) << "service exp + the silver it lacks + unsynchronised exp";
    EXPECT_EQ(merged.maps[0][0][0].Record(), 30000);

    // Fatal, because calling an empty function object would throw.
    ASSERT_TRUE(apply);
    apply();
    EXPECT_EQ(Progress::Exp(), 4600);
    // What is stored after success is exactly the text that was sent.
    EXPECT_EQ(Storage::Get(StringCell::Progress), sent);
    EXPECT_FALSE(Progress::Desynchronization());
    EXPECT_EQ(Storage::Get(IntCell::UnsynchronizedExp), 0);

    Parser empty("0 ");
    Progress::Synchronize(empty);
    EXPECT_EQ(sent, TextOf(merged)) << "version 0 carries no record: the local one is sent";
}

TEST_F(ProgressProfile, AStoredTextIsMendedWhenItsLayoutReadsAndReplacedOnlyWhenItCannot) {
    // A record with a best time on map 1 downhill A (the first entry) that must survive every mending.
    const std::string played = "5000 31000 B" + Repeat("0 A", 71);
    // The bad letter is in the last of the 72 entries, which is map 8, type 1, section 3. The
    // letters in use run from 'A' to 'P'.
    const std::string playedLastZ = "5000 31000 B" + Repeat("0 A", 70) + "0 Z";
    // What decides is whether all 72 entries can be read. If they can, extra text is cut off, a
    // bad letter becomes 'A' and the rest is kept. If even the last letter is missing, the whole
    // cell is replaced by a fresh one.
    const struct {
        StringCell cell;
        std::string text;
        const char* what;
        bool salvaged;         ///< kept with repairs (else replaced by a fresh one)
        std::string cellAfter; ///< what the cell holds after the load
    } cases[] = {
        {StringCell::Progress, played + "\n", "a line feed after the record", true, played},
        {StringCell::Progress, played + "12 ", "text after the record", true, played},
        {StringCell::Progress, playedLastZ, "one medal letter out of range", true, played},
        {StringCell::Progress, "5000 31000 B0 Q" + Repeat("0 A", 70), "a bad letter mid-record", true,
         played},
        {StringCell::GhostTime, Repeat("7 ", 72) + "\r\n", "a ghost grid with a line end", true,
         Repeat("7 ", 72)},
        {StringCell::Progress, newRecordText.substr(0, 200), "a truncated record", false, newRecordText},
        {StringCell::Progress, newRecordText.substr(0, newRecordText.size() - 1),
         "the last medal letter missing", false, newRecordText},
        {StringCell::GhostTime, "0 0 0 ", "a truncated ghost grid", false, Repeat("0 ", 72)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new profile, so a text mended in the case before cannot affect
        // this one.
        Progress::CreateProfile();
        Storage::Set(StringCell::LastPlayed, "x"); // an unrelated cell stays
        Storage::Set(c.cell, c.text);

        const LoadReport report = Progress::Load();
        ASSERT_EQ(report.salvaged.size() + report.unreadable.size(), 1u);
        ASSERT_EQ(report.salvaged.size(), c.salvaged ? 1u : 0u);
        // The two checks above make sure that exactly one entry exists and which list holds it, so
        // the first element can be used here.
        const auto& entry = c.salvaged ? report.salvaged[0] : report.unreadable[0];
        EXPECT_EQ(entry.cellKey, Storage::Key(c.cell));
        EXPECT_TRUE(report.SetAside());
        EXPECT_EQ(PlayerPrefs::GetString(entry.backupKey), c.text) << "the stored original is kept aside";
        EXPECT_EQ(LogLinesWith(entry.backupKey), 1) << "reported once";
        EXPECT_EQ(Storage::Get(c.cell), c.cellAfter);
        EXPECT_EQ(Storage::Get(StringCell::LastPlayed), "x");
        // Only the mended progress texts hold these figures. A replaced record starts again from
        // 0, and the ghost cases leave the progress cell alone.
        if (c.cell == StringCell::Progress && c.salvaged) {
            EXPECT_EQ(Progress::Exp(), 5000);
            EXPECT_EQ(Progress::GetMap(0, 0, 0).Record(), 31000) << "the player's times are kept";
            EXPECT_EQ(Progress::GetMap(0, 0, 0).medal.Bronze(), 1);
            EXPECT_EQ(Progress::GetMap(1, 8, 3).medal.RawContent(), 0) << "a bad letter is no medal";
        }
        EXPECT_TRUE(Progress::Load().Clean()) << "the next start reads the rewritten cell";
    }
}

TEST_F(ProgressProfile, ACellHoldingANumberOrABlobIsKeptAsideAsItWas) {
    for (platform::StoredValue::Type type :
         {platform::StoredValue::Type::Blob, platform::StoredValue::Type::Integer,
          platform::StoredValue::Type::Real}) {
        // All the value fields are filled and the type says which one counts, so one object serves
        // the three rounds.
        platform::StoredValue odd;
        odd.type = type;
        // The length is given because the text contains a zero byte, at which a plain C string
        // would end.
        odd.bytes = std::string("0 \0\xff", 4);
        odd.integer = 12345;
        odd.real = 2.5;
        SCOPED_TRACE(odd.TypeName());
        Progress::CreateProfile();
        PlayerPrefs::SetStored("s3", odd);

        const LoadReport report = Progress::Load();
        ASSERT_EQ(report.unreadable.size(), 1u);
        const auto& entry = report.unreadable[0];
        EXPECT_NE(entry.reason.find(odd.TypeName()), std::string::npos) << entry.reason;
        // The whole stored value is compared, since a backup turned into text would lose its type.
        EXPECT_EQ(PlayerPrefs::GetStored(entry.backupKey), odd) << "type and bytes preserved";
        EXPECT_EQ(Storage::Get(StringCell::Progress), newRecordText);
        // Created over (a first run that was killed): kept aside too, never overwritten.
        PlayerPrefs::SetStored("s3", odd);
        Progress::CreateProfile();
        EXPECT_EQ(PlayerPrefs::GetStored(entry.backupKey), odd);
        EXPECT_EQ(Storage::Get(StringCell::Progress), newRecordText);
    }
}

TEST_F(ProgressProfile, AMissingRecordIsRenewedAndAStoredOneIsNeverCreatedOver) {
    PlayerPrefs::DeleteKey("s3");
    const LoadReport report = Progress::Load();
    ASSERT_EQ(report.unreadable.size(), 1u);
    // A missing cell is still reported as unreadable, but with an empty backup key, as there was
    // no value to copy.
    EXPECT_EQ(report.unreadable[0].backupKey, "") << "nothing to keep";
    EXPECT_EQ(Storage::Get(StringCell::Progress), newRecordText);

    Progress::GetMap(0, 3, 1).SetRecord(27000);
    Progress::SaveRecord();
    const std::string played = Storage::Get(StringCell::Progress);
    // Creating a profile over a played record does replace it, but the old text is first moved to
    // a backup key.
    Progress::CreateProfile();
    EXPECT_EQ(Storage::Get(StringCell::Progress), newRecordText);
    // The first backup of a day has the plain name: cell key, marker and date. The name is still
    // free here, because the missing record above made no backup.
    const std::string backup = "s3.unreadable." + TodayDate();
    EXPECT_EQ(PlayerPrefs::GetString(backup), played);
    EXPECT_EQ(LogLinesWith(backup), 1);
}
