// With no sound device the game runs silently: sources still play, keep time and end on the game's clock.
#include "platform/app/MainLoop.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/os/Log.h"
#include "tests/platform/os/ScopedEnv.h"

#include <gtest/gtest.h>

using platform::Audio;

namespace {
void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        platform::MainLoop::RunFrame();
        Audio::Update();
    }
}
} // namespace

TEST(SilentAudio, NoDeviceMeansSilentSourcesThatKeepTime) {
    ScopedEnv env;
    env.Set("ALSOFT_DRIVERS", "no-such-driver"); // no output device can open
    platform::MainLoop::Reset();
    platform::Time::targetFrameRate = 50; // frames of 0.02 s
    platform::Log::SetQuiet(true);
    Audio::Open();
    platform::Log::SetQuiet(false);
    ASSERT_EQ(Audio::deviceKind(), Audio::DeviceKind::Silent);

    auto& source = platform::GameObject::Create("speaker").AddComponent<platform::AudioSource>();
    source.clip = platform::AudioClip::Create("beep", std::vector<float>(4800), 1, 48000); // 0.1 s
    source.pitch = 0.5f;                                                                   // lasts 0.2 s
    source.Play();
    Frames(5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.05f, 1e-4f);
    source.Pause();
    Frames(5);
    EXPECT_NEAR(source.time(), 0.05f, 1e-4f);
    source.UnPause();
    Frames(6);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    Frames(12); // 0.12 s of clip: around once
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.02f, 1e-4f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    platform::MainLoop::Reset();
    Audio::Close();
}
