// The game's music and one-shot sounds: the menu song, race songs cycled without repeats, the music
// switch, one-shot players that go away, and the hooks the controller installs while it lives.
#include "CarAudioFixture.h"
#include "game/core/AppServices.h"
#include "game/core/Library.h"
#include "game/core/SoundController.h"
#include "game/ui/Tile.h"

using namespace caraudiotest;

class SoundControllerTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        platform::Random::InitState(7);
        menu = Sine(300, 5, "menu");
        songA = Sine(400, 5, "song-a");
        songB = Sine(500, 5, "song-b");
        click = Sine(1000, 0.1f, "click");
        auto& object = platform::GameObject::Create("sound");
        sound = &object.AddComponent<SoundController>(SoundController::Sounds{click, menu, {songA, songB}});
    }
    void TearDown() override {
        if (sound) platform::Object::DestroyImmediate(&sound->gameObject());
        LoopbackTest::TearDown();
    }
    platform::AudioClipPtr menu, songA, songB, click;
    SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, CreatedItRegistersAndPlaysTheMenuSong) {
    EXPECT_EQ(Library::sound, sound);
    EXPECT_TRUE(AppServices::playSceneMusic);
    EXPECT_TRUE(Tile::clickSound);
    EXPECT_EQ(sound->audioSource->clip, menu);
    EXPECT_TRUE(sound->audioSource->isPlaying());
    EXPECT_TRUE(sound->audioSource->loop);
    // The menu song again goes on where it is.
    Level(0.5f);
    sound->Play(SceneName::Menu);
    EXPECT_GT(sound->audioSource->time(), 0.4f);
    // A scene without music stops it.
    sound->Play(SceneName::Editor);
    EXPECT_FALSE(sound->audioSource->isPlaying());
    sound->Play(SceneName::Menu);
    EXPECT_TRUE(sound->audioSource->isPlaying());

    platform::Object::DestroyImmediate(&sound->gameObject());
    sound = nullptr;
    EXPECT_EQ(Library::sound, nullptr);
    EXPECT_FALSE(AppServices::playSceneMusic);
    EXPECT_FALSE(Tile::clickSound);
}

TEST_F(SoundControllerTest, RaceSongsCycleWithoutRepeats) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        platform::Random::InitState(seed);
        sound->Play(SceneName::Game);
        const platform::AudioClipPtr first = sound->audioSource->clip;
        sound->Play(SceneName::Menu);
        sound->Play(SceneName::Game);
        const platform::AudioClipPtr second = sound->audioSource->clip;
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);                 // two races play both songs
        EXPECT_EQ(sound->amountOfPlayedSongs, 0); // and a new cycle has begun
        sound->Play(SceneName::Menu);
    }
    EXPECT_EQ(sound->GetAudioClip("song-b"), songB);
    EXPECT_EQ(sound->GetAudioClip("menu"), nullptr);
}

TEST_F(SoundControllerTest, MusicOffStopsAndOnResumesTheSongSet) {
    sound->EnableMusic(false);
    EXPECT_FALSE(sound->audioSource->isPlaying());
    sound->Play(SceneName::Game); // no song is chosen while music is off
    EXPECT_EQ(sound->audioSource->clip, menu);
    EXPECT_EQ(sound->amountOfPlayedSongs, 0);
    platform::Audio::Update();
    Level(0.02f);
    EXPECT_LT(Level(0.1f), 1e-4);
    sound->EnableMusic(true);
    EXPECT_TRUE(sound->audioSource->isPlaying());
    EXPECT_EQ(sound->audioSource->clip, menu);
    EXPECT_GT(Level(0.1f), 0.1);
    // The same value twice changes nothing.
    Level(0.3f);
    sound->EnableMusic(true);
    EXPECT_GT(sound->audioSource->time(), 0.3f);
}

TEST_F(SoundControllerTest, OneShotsPlayOverTheMusicAndGoAway) {
    sound->EnableMusic(false);
    Tile::clickSound(); // a tile's click
    EXPECT_EQ(sound->transform().childCount(), 1);
    EXPECT_GT(Level(0.05f), 0.1);
    sound->Play(platform::AudioClipPtr{}); // nothing for no sound
    EXPECT_EQ(sound->transform().childCount(), 1);
    for (int frame = 0; frame < 10; ++frame) // 0.2 s at 50 frames a second
        platform::MainLoop::RunFrame();
    EXPECT_EQ(sound->transform().childCount(), 0);
}
