// Synthesis time per sound, and Audio::Update plus mixing of 10 ms with 32 playing sources.
#include "platform/app/MainLoop.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Core.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace platform;

// The key alone decides which generator is timed, and the clip is synthesised anew in each
// iteration.
static void BM_Synthesise(benchmark::State& state, std::string key) {
    SoundSynth::EngineVoice voice;
    // Looked up before the loop so its cost is not timed; the voice is used only when this returns
    // true.
    const bool engine = SoundLibrary::EngineVoiceOf(key, voice);
    for (auto _ : state) {
        // The engine test comes first, and a key that matches no branch is timed as a beep, so
        // another kind of sound needs its own branch.
        AudioClipPtr clip = engine                ? SoundSynth::Engine(key, voice)
                            : key == "music-menu" ? SoundSynth::Music(key, 0)
                            : key == "music-race" ? SoundSynth::Music(key, 1)
                            : key == "level-up"   ? SoundSynth::LevelUp(key)
                                                  : SoundSynth::Beep(key, 880, 0.25f);
        benchmark::DoNotOptimize(clip);
    }
}
BENCHMARK_CAPTURE(BM_Synthesise, engine, std::string("engine-kite"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, music_menu, std::string("music-menu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, music_race, std::string("music-race"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesise, level_up, std::string("level-up"))->Unit(benchmark::kMillisecond);

static void BM_UpdateAndMix32Sources(benchmark::State& state) {
    MainLoop::Reset();
    setenv("ALSOFT_DRIVERS", "null", 1); // the loopback device needs no hardware
    // SkipWithError does not leave the function, hence the explicit return.
    if (!Audio::OpenLoopback(48000)) {
        state.SkipWithError("no loopback device");
        return;
    }
    AudioClipPtr clip = SoundLibrary::Get("engine-kite");
    for (int i = 0; i < 32; ++i) {
        auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
        source.clip = clip;
        // Looping keeps all 32 sources sounding however many iterations run; otherwise later ones
        // would mix fewer.
        source.loop = true;
        // Pitches run from 0.6 to 1.84 (0.6 + 0.04 * 31), so the sources sharing this clip all
        // differ.
        source.pitch = 0.6f + 0.04f * float(i);
        source.Play();
    }
    for (auto _ : state) {
        Audio::Update();
        // 480 frames at 48000 Hz are 10 ms.
        benchmark::DoNotOptimize(Audio::Render(480));
    }
    MainLoop::Reset();
    Audio::Close();
}
BENCHMARK(BM_UpdateAndMix32Sources)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
