// SoundSynth: deterministic synthesis of the game's sounds (no recorded assets): engine loops, beeps,
// clicks, jingles and music loops. The same arguments give the same samples, sample for sample.
#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>

namespace platform {

class SoundSynth {
public:
    /// Samples per second of every synthesised clip.
    static constexpr int sampleRate = 44100;

    /// How an engine sounds: its firing rate and character.
    struct EngineVoice {
        float firingHz = 60; ///< pulses per second at pitch 1 (rounded to whole Hz so the loop is seamless)
        int cylinders = 4;   ///< pulses per firing cycle; each cylinder is a little louder or softer
        float roughness = 0.15f; ///< 0..1, spread of the cylinders' loudness
        float noise = 0.05f;     ///< 0..1, intake and exhaust hiss
        std::uint32_t seed = 1;  ///< the cylinders' spread and the hiss
    };
    /// A 1-second engine loop that wraps without a click: a harmonic series at firingHz with a decaying
    /// pulse per firing, each cylinder's pulse with its own loudness, and a little low-passed noise.
    static AudioClipPtr Engine(const std::string& name, const EngineVoice& voice);

    /// A sine beep with a second harmonic, a 5 ms attack and a 30 ms release.
    static AudioClipPtr Beep(const std::string& name, float hz, float seconds);
    /// A 30 ms tick: a decaying 2.2 kHz tone over a burst of noise.
    static AudioClipPtr Click(const std::string& name);
    /// A rising arpeggio (C E G C) ending on a held chord, about 0.9 s.
    static AudioClipPtr LevelUp(const std::string& name);
    /// Two quick notes and a held major chord a fourth above (G A, then D F# A), about 0.8 s: a new record.
    static AudioClipPtr NewRecord(const std::string& name);
    /// One of two music loops (0: calm, 90 bpm; 1: driving, 132 bpm): four bars of chords with a bass and
    /// an arpeggio, every note ending inside the loop so that it repeats seamlessly.
    static AudioClipPtr Music(const std::string& name, int which);
};

} // namespace platform
