// What a source plays, measured on the loopback device's mix.
#include "AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/os/Log.h"

using namespace audiotest;
using platform::Audio;

// Pitch multiplies the playback speed, so 440 Hz at 1.5 is heard as 660 Hz, give or take 1 %. At
// that speed the 2 s clip still lasts 1.33 s, well beyond the half second measured.
TEST_F(AudioTest, PitchScalesTheFrequencyHeard) {
    struct Case {
        float pitch;
        double hz;
    };
    for (Case c : {Case{1.0f, 440}, Case{1.5f, 660}, Case{0.5f, 220}}) {
        SCOPED_TRACE(c.pitch);
        auto& source = NewSource(Sine(440, 2));
        source.pitch = c.pitch;
        source.Play();
        EXPECT_NEAR(ZeroCrossingHz(Listen(0.5f)), c.hz, c.hz * 0.01);
        // Earlier sources stay in the scene until TearDown, so each is stopped before the next
        // case or its tone would mix into that measurement.
        source.Stop();
    }
}

TEST_F(AudioTest, VolumeScalesTheLevelAndChangesApplyAtUpdate) {
    auto& source = NewSource(Sine(440, 2));
    source.loop = true;
    source.Play();
    const double full = Rms(Listen(0.2f));
    // The later checks divide by this level, so a silent mix has to end the test here.
    ASSERT_GT(full, 0.1);
    source.volume = 0.5f;
    Listen(0.02f); // not heard before Audio::Update
    Audio::Update();
    Listen(0.02f); // the gain change is smoothed over a few milliseconds
    EXPECT_NEAR(Rms(Listen(0.2f)) / full, 0.5, 0.02);
    source.pitch = 1.5f;
    Audio::Update();
    Listen(0.02f);
    EXPECT_NEAR(ZeroCrossingHz(Listen(0.3f)), 660, 6.6);
    // The listener's volume is a factor on everything.
    platform::AudioListener::volume = 0.5f;
    Audio::Update();
    // Resetting the static volume now keeps it from leaking into other tests. There is no
    // Audio::Update after it, so the mix below still uses the listener's 0.5, and with the
    // source's own 0.5 the level is 0.25 of full.
    platform::AudioListener::volume = 1;
    Listen(0.02f);
    EXPECT_NEAR(Rms(Listen(0.2f)) / full, 0.25, 0.02);
}

TEST_F(AudioTest, StopSilencesAndRewinds) {
    auto& source = NewSource(Sine(440, 2));
    source.Play();
    Listen(0.25f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25f, 0.03f);
    source.Stop();
    // The first 20 ms after a stop are thrown away, so a short fade does not count against the
    // silence check.
    Listen(0.02f);
    EXPECT_LT(Rms(Listen(0.2f)), 1e-4);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioTest, ClipEndsUnlessItLoops) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        auto& source = NewSource(Sine(440, 0.1f));
        source.loop = loop;
        source.Play();
        Listen(0.35f); // three and a half lengths
        EXPECT_EQ(source.isPlaying(), loop);
        const double level = Rms(Listen(0.1f));
        if (loop) {
            EXPECT_GT(level, 0.1);
            // 0.35 s and 0.1 s were rendered, which is four and a half lengths of the 0.1 s clip,
            // so the place is halfway through it.
            EXPECT_NEAR(source.time(), 0.05f, 0.02f);
        } else {
            EXPECT_LT(level, 1e-4);
        }
        source.Stop();
    }
}

TEST_F(AudioTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    auto& source = NewSource(Sine(440, 1));
    source.Play();
    Listen(0.3f);
    source.Pause();
    // The place is read right after the pause and compared again after 0.32 s of rendering, so a
    // clock that kept running would show.
    const float heldAt = source.time();
    Listen(0.02f);
    EXPECT_LT(Rms(Listen(0.3f)), 1e-4);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), heldAt);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    Listen(0.3f);
    EXPECT_NEAR(source.time(), heldAt + 0.3f, 0.03f);
    // Stopped for good at the clip's end: 0.6 s were played of 1 s.
    Listen(0.45f);
    // 0.6 s plus 0.45 s passes the 1 s end. The time spent paused does not count.
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, OneShotsMixOverTheClipAndGoWhenDone) {
    auto& source = NewSource(Sine(440, 2, 0.3f));
    source.loop = true;
    source.Play();
    source.PlayOneShot(Sine(1000, 0.3f, 0.3f), 0.5f);
    source.PlayOneShot(Sine(1000, 0.3f, 0.3f), 0.5f); // two at once add up
    // The window is shorter than the 0.3 s one-shots, so they sound all through it. It holds 110
    // whole cycles of 440 Hz and 250 of 1000 Hz, so neither tone leaks into the other's measure.
    std::vector<float> both = Listen(0.25f);
    const double clipLevel = ToneAmplitude(both, 440);
    // Each one-shot has amplitude 0.3 at volume 0.5, which is 0.15. Two in step make 0.3, the same
    // as the clip, hence a ratio of 1.
    EXPECT_NEAR(ToneAmplitude(both, 1000) / clipLevel, 1.0, 0.05);
    EXPECT_TRUE(source.isPlaying());
    Listen(0.1f);
    Audio::Update(); // frees the finished one-shot voices
    std::vector<float> after = Listen(0.25f);
    EXPECT_LT(ToneAmplitude(after, 1000), clipLevel * 0.01);
    EXPECT_NEAR(ToneAmplitude(after, 440) / clipLevel, 1.0, 0.05);
    // Stop takes the one-shots with it.
    source.PlayOneShot(Sine(1000, 1, 0.3f));
    source.Stop();
    Listen(0.02f);
    EXPECT_LT(Rms(Listen(0.2f)), 1e-4);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    auto& object = platform::GameObject::Create("speaker");
    // The object is inactive before the component is added, so the source is not enabled until its
    // clip is set. Added to an active object, it would wake with no clip to play.
    object.SetActive(false);
    auto& source = object.AddComponent<platform::AudioSource>();
    source.clip = Sine(440, 2);
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Nothing starts on an inactive object: nothing would stop it.
    platform::Log::SetQuiet(true);
    source.Play();
    source.PlayOneShot(Sine(1000, 1));
    platform::Log::SetQuiet(false);
    EXPECT_FALSE(source.isPlaying());
    Listen(0.02f);
    EXPECT_LT(Rms(Listen(0.1f)), 1e-4);
}

TEST_F(AudioTest, ClosingTheDeviceLeavesSourcesStopped) {
    auto& source = NewSource(Sine(440, 2));
    // Both a one-shot and the clip are sounding when the device closes. The source outlives the
    // device and must be usable again afterwards.
    source.PlayOneShot(Sine(1000, 1));
    source.Play();
    Audio::Close();
    EXPECT_FALSE(source.isPlaying());
    source.Play(); // on the silent device opened on demand
    EXPECT_TRUE(source.isPlaying());
}
