// The synthesised sounds: well formed, repeatable, loops that wrap without a click, engines at their own
// firing rates and the countdown's two beeps at theirs.
#include "platform/audio/SoundSynth.h"

#include "AudioFixture.h"
#include "platform/audio/SoundLibrary.h"

#include <algorithm>
#include <set>

using namespace audiotest;
using platform::SoundLibrary;
using platform::SoundSynth;

namespace {
/// The largest step between neighbouring samples inside the clip, and the step from its end to its start.
std::pair<float, float> InnerAndWrapSteps(const std::vector<float>& s) {
    float inner = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        inner = std::max(inner, std::abs(s[i] - s[i - 1]));
    // In a loop the last sample is followed by the first, so these two are neighbours as well.
    // Both calls need at least one sample, which the caller makes sure of first.
    return {inner, std::abs(s.front() - s.back())};
}
// Looping is judged by the key's prefix alone. A looping sound under another prefix would be held
// to the one-shot rule and have to end near silence.
bool Loops(const std::string& key) {
    return key.starts_with("engine-") || key.starts_with("music-");
}
} // namespace

TEST(SoundSynth, EverySoundIsWellFormedAndLoopsWrapSmoothly) {
    for (const std::string& key : SoundLibrary::Keys()) {
        SCOPED_TRACE(key);
        platform::AudioClipPtr clip = SoundLibrary::Get(key);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), key);
        EXPECT_EQ(clip->frequency(), SoundSynth::sampleRate);
        const std::vector<float>& s = clip->sampleData();
        ASSERT_GT(s.size(), 100u);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(),
                                [](float v) { return std::isfinite(v) && std::abs(v) <= 0.81f; }));
        // With the ceiling of 0.81 above, this floor on the highest sample rules out a sound that
        // is well formed but almost inaudible.
        EXPECT_GT(*std::max_element(s.begin(), s.end()), 0.3f);
        if (Loops(key)) {
            // A wrap no larger than the biggest step already inside the sound does not stand out.
            // With an inner maximum of 0.05, a jump of 0.3 at the seam would fail.
            auto [inner, wrap] = InnerAndWrapSteps(s);
            EXPECT_LE(wrap, inner) << "the loop clicks where it wraps";
        } else {
            EXPECT_LT(std::abs(s.back()), 0.01f) << "a one-shot sound ends in silence";
        }
    }
    // An unknown key gives an empty pointer, so callers have to test the result before using it.
    EXPECT_FALSE(SoundLibrary::Get("engine-none"));
}

TEST(SoundSynth, SameArgumentsSameSamples) {
    SoundSynth::EngineVoice voice;
    ASSERT_TRUE(SoundLibrary::EngineVoiceOf("engine-kite", voice));
    // The two clips have different names but must match sample for sample, with no tolerance: the
    // name takes no part in the synthesis.
    EXPECT_EQ(SoundSynth::Engine("a", voice)->sampleData(), SoundSynth::Engine("b", voice)->sampleData());
    // One step of the seed, with everything else unchanged, has to alter the samples.
    voice.seed += 1;
    EXPECT_NE(SoundSynth::Engine("a", voice)->sampleData(), SoundLibrary::Get("engine-kite")->sampleData());
    EXPECT_EQ(SoundSynth::Music("a", 1)->sampleData(), SoundLibrary::Get("music-race")->sampleData());
}

TEST(SoundSynth, EachEngineFiresAtItsOwnRate) {
    // A set keeps equal rates once, so two engines sharing a rate would leave fewer than the seven
    // expected at the end.
    std::set<float> rates;
    for (const std::string& key : SoundLibrary::Keys()) {
        SoundSynth::EngineVoice voice;
        // The call reports whether the key is an engine and fills `voice` if so, which passes over
        // music and one-shot sounds.
        if (!SoundLibrary::EngineVoiceOf(key, voice)) continue;
        SCOPED_TRACE(key);
        rates.insert(voice.firingHz);
        const std::vector<float>& s = SoundLibrary::Get(key)->sampleData();
        // The synthesiser's own rate is passed because the measure assumes the fixture's by
        // default. For an engine firing at 100 Hz with four cylinders, the tones compared below
        // are 90, 25 and 150 Hz, and 100 Hz must be over three times as strong as each.
        const double fundamental = ToneAmplitude(s, voice.firingHz, SoundSynth::sampleRate);
        // The firing rate dominates its neighbours, the cylinder cycle below it and the octave above.
        for (double other :
             {voice.firingHz * 0.9, voice.firingHz / double(voice.cylinders), voice.firingHz * 1.5})
            EXPECT_GT(fundamental, 3 * ToneAmplitude(s, other, SoundSynth::sampleRate)) << other << " Hz";
    }
    EXPECT_EQ(rates.size(), 7u) << "every car has an engine of its own pitch";
}

TEST(SoundSynth, CountdownBeepsAtTwoPitches) {
    struct Case {
        const char* key;
        double hz;
    };
    for (Case c : {Case{"countdown-ready", 880}, Case{"countdown-go", 1760}}) {
        SCOPED_TRACE(c.key);
        // The beeps are an octave apart and the tolerance is 1 %, 8.8 Hz and 17.6 Hz, so swapping
        // the two sounds cannot pass.
        EXPECT_NEAR(ZeroCrossingHz(SoundLibrary::Get(c.key)->sampleData(), SoundSynth::sampleRate), c.hz,
                    c.hz * 0.01);
    }
}
