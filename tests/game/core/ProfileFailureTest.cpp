// A store that refuses writes (read-only, or another program holding its lock) never stops the game: the
// player sees one toast, play goes on, refused writes are tried again, and the quit sequence writes what
// it can. And a profile that had to be mended or replaced is reported once in the menu.
#include "game/core/AppController.h"
#include "game/core/Scene.h"
#include "game/menu/MainMenu.h"
#include "game/persistence/Preference.h"
#include "game/persistence/ProfileWrites.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/ui/Toast.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/game/persistence/ProfileFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using platform::PlayerPrefs;

/// Another program holding the store's write lock: a second connection inside a write transaction.
class LockHolder {
public:
    explicit LockHolder(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    sqlite3* db = nullptr;
};

class ProfileFailureTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        PlayerPrefs::SetBusyTimeout(20); // the lock test need not wait the game's two seconds
        ProfileWrites::busyPause = 0;
        Restart();
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        Scene::Reset();
        PlayerPrefs::SetBusyTimeout(2000);
        ProfileWrites::busyPause = 10;
        ProfileFixture::TearDown();
    }

    /// A fresh engine whose menu scene has the main menu (which makes the application controller) and a
    /// toast.
    void Restart() {
        platform::MainLoop::Reset();
        Scene::Reset();
        toast = nullptr;
        platform::SceneManager::RegisterScene(0, "Menu", [this](platform::Scene&) {
            platform::GameObject& box = platform::GameObject::Create("Toast");
            toast = &box.AddComponent<Toast>();
            toast->text = &box.AddComponent<platform::Text>();
            platform::GameObject::Create("MainMenu").AddComponent<MainMenu::MainMenu>();
        });
    }
    void Launch() {
        ASSERT_TRUE(platform::SceneManager::LoadScene(0).ok());
        platform::MainLoop::RunFrame();
        platform::MainLoop::RunFrame(); // the menu starts
    }
    void Quit() {
        platform::MainLoop::RequestQuit();
        platform::MainLoop::RunFrame();
    }
    /// A first run that ends in order, then a new start on the same file.
    void FirstRunAndRestart(PlayerPrefs::Mode mode = PlayerPrefs::Mode::ReadWrite) {
        Launch();
        Quit();
        Restart();
        Reopen(mode);
    }
    std::string ToastText() const { return toast && toast->text ? toast->text->text : ""; }

    Toast* toast = nullptr;
};

TEST_F(ProfileFailureTest, AReadOnlyStoreShowsOneToastAndPlayGoesOnToAnOrderlyQuit) {
    FirstRunAndRestart(PlayerPrefs::Mode::ReadOnly);
    Launch();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->ToastId(), 0u) << "a clean start says nothing";

    Preference::Save(Preference::Camera::Bonnet); // the options change a setting
    EXPECT_EQ(ToastText(), "Your progress could not be saved: the profile is read-only");
    EXPECT_EQ(toast->CurrentKind(), Toast::Kind::Error);
    EXPECT_EQ(Preference::camera, Preference::Camera::Bonnet) << "the setting holds for this run";
    EXPECT_EQ(Storage::Get(ByteCell::Camera), 1) << "reads see what the game wrote";

    Progress::GetMap(0, 0, 0).SetRecord(30000); // a race ends
    Progress::SaveRecord();
    Progress::SaveGhostScore(30000);
    for (int i = 0; i < 10; ++i)
        platform::MainLoop::RunFrame();
    EXPECT_EQ(toast->ToastId(), 1u) << "one toast, not one per write";

    Quit(); // daily rewards, customisation, run counter and version: refused, and nothing throws
    EXPECT_FALSE(ProfileWrites::PendingKeys().empty());
    EXPECT_EQ(LogLinesWith("quitting with values the store refused"), 1);

    Reopen();
    EXPECT_EQ(Storage::Get(IntCell::RunId), 1) << "the file is as the first run left it";
    EXPECT_EQ(Storage::Get(StringCell::Progress).size(), 218u);
}

TEST_F(ProfileFailureTest, WritesRefusedWhileAnotherProgramHoldsTheLockAreWrittenOnceItIsFree) {
    FirstRunAndRestart();
    Launch();
    ASSERT_NE(toast, nullptr);
    {
        LockHolder other(platform::Paths::prefsFile());
        Progress::GetMap(0, 0, 0).SetRecord(30000);
        Progress::SaveRecord();
        EXPECT_EQ(ToastText(), "Your progress could not be saved: another program is using the profile");
        Preference::Save(Preference::Camera::Bonnet);
        EXPECT_EQ(toast->ToastId(), 1u);
        EXPECT_EQ(ProfileWrites::PendingKeys().size(), 3u) << "s3, then y0 and its flag iy0";
        platform::MainLoop::RunFrame();
    }
    Preference::Save(Preference::Blur::Weak); // the lock is free: this write and the earlier ones go in
    EXPECT_TRUE(ProfileWrites::PendingKeys().empty());
    {
        LockHolder other(platform::Paths::prefsFile());
        Preference::Save(Preference::Music::Disabled);
        EXPECT_EQ(toast->ToastId(), 1u) << "the next notice waits for the first one's time";
        for (int i = 0; i < 4 * 60; ++i)
            platform::MainLoop::RunFrame();
        EXPECT_EQ(toast->ToastId(), 2u) << "a new run of failures is told again";
    }
    Progress::leftDailyRewards = 1;
    Quit(); // the lock is free again: the refused music setting goes in with the quit's writes
    EXPECT_TRUE(ProfileWrites::PendingKeys().empty());

    Reopen();
    EXPECT_EQ(Storage::Get(IntCell::RunId), 2);
    EXPECT_EQ(Storage::Get(ByteCell::LeftDailyRewards), 1);
    EXPECT_EQ(Storage::Get(ByteCell::Camera), 1);
    EXPECT_EQ(Storage::Get(ByteCell::Blur), 1);
    EXPECT_EQ(Storage::Get(ByteCell::Music), 0);
    EXPECT_TRUE(Storage::IsSet(ByteCell::Music));
    Progress::Record stored;
    Storage::Get(StringCell::Progress, stored);
    EXPECT_EQ(stored.maps[0][0][0].Record(), 30000) << "the race's record reached the file";
}

TEST_F(ProfileFailureTest, AQuitWhileTheLockIsHeldWritesNothingAndStillEndsInOrder) {
    FirstRunAndRestart();
    Launch();
    {
        LockHolder other(platform::Paths::prefsFile());
        Quit();
        EXPECT_EQ(LogLinesWith("quitting with values the store refused"), 1);
    }
    Reopen();
    EXPECT_EQ(Storage::Get(IntCell::RunId), 1);
}

TEST_F(ProfileFailureTest, AMendedOrReplacedProfileIsToldOnceInTheMenu) {
    struct Case {
        const char* what;
        std::string progress;
        const char* notice; ///< "" when nothing is said
        Toast::Kind kind;
    } cases[] = {
        {"clean", "", "", Toast::Kind::Information},
        {"a line feed after the record", "\n",
         "Part of your profile was damaged and has been repaired; the old copy was kept",
         Toast::Kind::Information},
        {"cut short", "cut",
         "Part of your profile could not be read and was started again; the old copy was kept",
         Toast::Kind::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& key : PlayerPrefs::Keys())
            PlayerPrefs::DeleteKey(key);
        FirstRunAndRestart();
        if (c.progress == "cut")
            Storage::Set(StringCell::Progress, Storage::Get(StringCell::Progress).substr(0, 100));
        else
            Storage::Set(StringCell::Progress, Storage::Get(StringCell::Progress) + c.progress);
        Launch();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(ToastText(), c.notice);
        if (*c.notice) {
            EXPECT_EQ(toast->CurrentKind(), c.kind);
        }
        Quit();

        Restart();
        Reopen();
        Launch();
        EXPECT_EQ(toast->ToastId(), 0u) << "told once: the next start is clean";
        Quit();
        Restart();
    }
}

} // namespace
