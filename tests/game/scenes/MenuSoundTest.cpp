// The menu's sounds as the player hears them, through a loopback sound device: every button and tile press
// clicks, by mouse, touch or keys, and the menu song follows the music option chosen in the options.
#include "game/core/Library.h"
#include "game/core/SoundController.h"
#include "game/menu/MainMenu.h"
#include "game/persistence/Preference.h"
#include "game/ui/look/Look.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "tests/game/scenes/SandboxFixture.h"
#include "tests/platform/audio/AudioFixture.h"

namespace sandboxtest {
namespace {

// The click and the menu song are tones of their own, so the mix tells them apart.
constexpr float clickHz = 1000, songHz = 300;

class MenuSoundTest : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        setenv("ALSOFT_DRIVERS", "null", 1); // the loopback device needs no sound hardware
        platform::Status opened = platform::Audio::OpenLoopback(audiotest::rate);
        ASSERT_TRUE(opened) << opened.error();
        // A click long enough to be heard a few frames after the press; it is over before the next one.
        click = audiotest::Sine(clickHz, 0.2f, 0.5f, "click");
        platform::GameObject& object = platform::GameObject::Create("Sound");
        platform::Object::DontDestroyOnLoad(object); // as the application controller's is
        sound = &object.AddComponent<SoundController>(
            SoundController::Sounds{click, audiotest::Sine(songHz, 30, 0.3f, "music-menu"), {}});
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        platform::Audio::Close();
        SandboxFixture::TearDown();
    }

    /// The amplitude of a tone in the next 50 ms of the mix.
    static double Heard(float hz) { return audiotest::ToneAmplitude(audiotest::Left(platform::Audio::Render(2400)), hz); }

    /// Where an object of the current page lies on the sheet: its centre.
    static std::pair<float, float> CentreOf(const std::string& name) {
        platform::GameObject* object = Find(*PageObject(), name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return {0, 0};
        const LookRect r = Look::RectOnSheet(static_cast<platform::RectTransform&>(object->transform()),
                                             static_cast<platform::RectTransform&>(*MainMenu::MainMenu::Instance()->canvas));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    platform::AudioClipPtr click;
    SoundController* sound = nullptr;
};

TEST_F(MenuSoundTest, EveryPressOfAButtonOrATileClicks) {
    Open("ui");
    ASSERT_EQ(Library::sound, sound);
    struct Press {
        const char* what;
        std::function<void()> press;
        const char* page; ///< where the press leads
        bool clicks = true;
    };
    const std::vector<Press> presses = {
        {"a click on a button", [this] { auto [x, y] = CentreOf("Button Options"); Click(x, y); }, "Options"},
        {"Return on a popup's button", [this] { Key(KeyCode::Return); }, "Gameplay"},
        {"a tap on the scrim", [this] { Tap(1800, 1040); }, "Options", false}, // it closes, it is no press
        {"a tap on a button", [this] { Key(KeyCode::Escape); auto [x, y] = CentreOf("Button Campaign"); Tap(x, y); }, "MapType"},
        {"Return on a tile", [this] { Key(KeyCode::Return); }, "Maps"},
        {"a click on a locked tile", [this] { Click(1248 + 256, 456 + 128); }, "Maps", false}, // map 6 takes none
        {"a click on the header's back button", [this] { Click(48 + 52, 36 + 52); }, "MapType"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        Frames(20); // the last click is over
        (void)Heard(clickHz);
        ASSERT_LT(Heard(clickHz), 0.01) << "quiet before the press";
        p.press();
        EXPECT_EQ(Page(), p.page);
        if (p.clicks)
            EXPECT_GT(Heard(clickHz), 0.05) << "the click is in the mix";
        else
            EXPECT_LT(Heard(clickHz), 0.01);
    }
}

TEST_F(MenuSoundTest, TheMenuSongFollowsTheMusicOption) {
    Open("ui");
    EXPECT_GT(Heard(songHz), 0.05) << "the menu song plays";
    auto [x, y] = CentreOf("Button Options");
    Click(x, y);
    Key(KeyCode::Return); // Gameplay
    ASSERT_EQ(Page(), "Gameplay");
    for (int i = 0; i < 4; ++i)
        Key(KeyCode::DownArrow);
    ASSERT_EQ(Focus(), "Button Music");
    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "Music");
    Key(KeyCode::LeftArrow); // from On to Off
    Key(KeyCode::Return);
    EXPECT_EQ(Preference::music, Preference::Music::Disabled);
    EXPECT_EQ(Page(), "Gameplay") << "the option completes itself";
    Frames(2);
    EXPECT_LT(Heard(songHz), 0.01) << "music off: the song stops";

    Key(KeyCode::Return);
    ASSERT_EQ(Page(), "Music");
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(Preference::music, Preference::Music::Enabled);
    Frames(2);
    EXPECT_GT(Heard(songHz), 0.05) << "music on: the song again";
}

} // namespace
} // namespace sandboxtest
