// The take-over of the service's progress: a readable reply goes to the progress upload and marks the
// profile; a reply that cannot be read changes nothing; either way the dialog closes.
#include "game/ui/LoadSaveDialog.h"

#include "game/persistence/DataWriter.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/ui/WindowsController.h"
#include "platform/app/MainLoop.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/persistence/ProfileFixture.h"

namespace {

// Plays a service's reply into a LoadSaveDialog and looks at what is left behind: the
// OnlineProgress cell, the versions sent for upload and whether the dialog is still open. The
// fixture puts the dialog on a real window stack and swaps the upload endpoint for one that only
// notes the version. A test opens the dialog, gives it a Parser over the reply and then calls one
// of its two choices.
struct Menu : platform::Component {};

class LoadSaveDialogTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        platform::MainLoop::Reset();
        // Set before the profile is created, so uploads from that step would be noted too. It
        // captures this fixture, so TearDown has to clear it.
        Progress::uploadEndpoint = [this](int version, const std::string&, auto, auto) {
            uploads.push_back(version);
        };
        Progress::CreateProfile();
        platform::GameObject& canvas = platform::GameObject::Create<platform::RectTransform>("Canvas");
        stack = std::make_unique<WindowsController>(canvas.AddComponent<Menu>(), canvas.transform(), nullptr,
                                                    true);
        stack->Open(platform::GameObject::Create<platform::RectTransform>("Main", &canvas.transform())
                        .AddComponent<MainMenu::Window>());
        platform::GameObject& object =
            platform::GameObject::Create<platform::RectTransform>("Dialog", &canvas.transform());
        dialog = &object.AddComponent<LoadSaveDialog>();
        object.SetActive(false);
    }
    void TearDown() override {
        // The stack was built over the canvas and its Menu component, so it goes before the loop
        // is reset.
        stack.reset();
        platform::MainLoop::Reset();
        Progress::uploadEndpoint = nullptr;
        ProfileFixture::TearDown();
    }

    std::unique_ptr<WindowsController> stack;
    LoadSaveDialog* dialog = nullptr;
    std::vector<int> uploads;
};

TEST_F(LoadSaveDialogTest, OnlyAReadableReplyIsTakenOver) {
    Progress::Record service;
    service.exp = 1200;
    DataWriter writer("\n");
    const std::string record = writer.GetText(service);
    std::string badMedal = record;
    badMedal[badMedal.size() - 1] = 'Z'; // the last section's medal letter, outside 'A'-'P'
    const struct {
        const char* what;
        std::string reply;
        bool takenOver;
    } cases[] = {
        {"a full reply", "7 " + record, true},
        {"a reply cut short", "7 1200 0 A", false},
        {"a medal letter out of range", "7 " + badMedal, false},
    };
    for (const auto& c : cases) {
        // The cases share one profile and dialog; without this the first case's true would still
        // stand in the two that must leave it false.
        Storage::Set(BoolCell::OnlineProgress, false);
        uploads.clear();
        stack->Open(*dialog);
        dialog->SetParser(Parser(c.reply));
        dialog->LoadSave();
        EXPECT_EQ(Storage::Get(BoolCell::OnlineProgress), c.takenOver) << c.what;
        // The leading 7 is the version. The broken replies begin with it too, so it must not be
        // uploaded before the rest has proved readable.
        EXPECT_EQ(uploads, c.takenOver ? std::vector<int>{7} : std::vector<int>{}) << c.what;
        EXPECT_FALSE(dialog->IsOpen()) << c.what;
    }
    // One line for each of the two unreadable replies, none for the good one.
    EXPECT_EQ(LogLinesWith("online progress not taken over"), 2);
}

TEST_F(LoadSaveDialogTest, KeepingTheLocalSaveOnlyCloses) {
    stack->Open(*dialog);
    dialog->SetParser(Parser("7 0"));
    dialog->KeepLocalSave();
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(Storage::Get(BoolCell::OnlineProgress));
    // Nothing clears the list in this test, so it also shows that creating the profile in SetUp
    // uploaded nothing.
    EXPECT_TRUE(uploads.empty());
}

} // namespace
