// SoundSynth: oscillators, envelopes and a fixed pseudo-random sequence; all in double precision and
// rounded to float samples at the end, so the output depends on nothing but the arguments.
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
constexpr double rate = SoundSynth::sampleRate;

/// A small deterministic generator (xorshift32): uniform values in -1..1.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483647.5 - 1.0;
    }
};

/// Scales the samples so that the loudest one is at `peak`.
std::vector<float> Normalised(const std::vector<double>& s, double peak) {
    double most = 0;
    for (double v : s)
        most = std::max(most, std::abs(v));
    std::vector<float> out(s.size());
    const double gain = most > 0 ? peak / most : 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = float(s[i] * gain);
    return out;
}

/// Equal-tempered frequency of MIDI note `note` (69 = A 440 Hz).
double NoteHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// Adds a note: a soft-square tone (odd harmonics) with attack, decay to sustain and release, all inside
/// [start, start + seconds). Each harmonic is a rotating phasor (no sine per sample: the music loops are
/// made at start-up); over a few seconds in double precision it drifts by nothing audible.
void AddNote(std::vector<double>& out, double start, double seconds, double hz, double level, int harmonics) {
    const std::size_t first = std::size_t(start * rate);
    const std::size_t count = std::size_t(seconds * rate);
    const double attack = 0.01, release = std::min(0.08, seconds * 0.3);
    struct Phasor {
        double re, im, stepRe, stepIm, weight;
    };
    std::vector<Phasor> phasors;
    for (int k = 1; k <= harmonics; k += 2) {
        const double w = twoPi * hz * k / rate;
        phasors.push_back({1, 0, std::cos(w), std::sin(w), 1.0 / k});
    }
    const double decayPerSample = std::exp(-6.0 / rate);
    double decay = 1;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / rate;
        double env = std::min(1.0, t / attack) * (0.6 + 0.4 * decay);
        decay *= decayPerSample;
        if (t > seconds - release) env *= std::max(0.0, (seconds - t) / release);
        double v = 0;
        for (Phasor& p : phasors) {
            v += p.im * p.weight;
            const double re = p.re * p.stepRe - p.im * p.stepIm;
            p.im = p.re * p.stepIm + p.im * p.stepRe;
            p.re = re;
        }
        out[first + i] += level * env * v;
    }
}

} // namespace

AudioClipPtr SoundSynth::Engine(const std::string& name, const EngineVoice& voice) {
    assert(voice.cylinders >= 1 && voice.firingHz >= 1);
    // Whole firing cycles (of `cylinders` pulses) in exactly one second: the loop wraps in phase.
    const int cycles = std::max(1, int(std::lrint(voice.firingHz / float(voice.cylinders))));
    const double firing = double(cycles) * voice.cylinders;
    Noise random(voice.seed);
    std::vector<double> gains(std::size_t(voice.cylinders));
    for (double& g : gains)
        g = 1 + voice.roughness * random.Next();
    const std::size_t frames = std::size_t(rate);
    std::vector<double> s(frames);
    double hiss = 0;
    std::vector<double> noise(frames);
    for (double& n : noise) // low-passed once around, so that the hiss also wraps without a step
        n = hiss += (random.Next() - hiss) * 0.2;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double phase = firing * t;
        const double pulses = std::floor(phase);
        const double x = phase - pulses; // 0..1 within this firing
        const std::size_t cylinder = std::size_t(pulses) % gains.size();
        double tone = 0;
        for (int k = 1; k <= 8; ++k)
            tone += std::sin(twoPi * k * phase + 0.7 * k) / (k * 1.3);
        // The firing's bang decays within the pulse and is 0 at both its ends, so the cylinders' different
        // loudness makes no step.
        const double bang = std::exp(-x * 5) * std::sin(twoPi * x * 1.5);
        s[i] = 0.55 * tone + 0.6 * gains[cylinder] * bang + voice.noise * 4 * noise[i];
    }
    return AudioClip::Create(name, Normalised(s, 0.8), 1, sampleRate);
}

AudioClipPtr SoundSynth::Beep(const std::string& name, float hz, float seconds) {
    std::vector<double> s(std::size_t(double(seconds) * rate));
    const double attack = 0.005, release = 0.03;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double env = std::min({1.0, t / attack, std::max(0.0, (seconds - t) / release)});
        s[i] = env * (std::sin(twoPi * hz * t) + 0.25 * std::sin(twoPi * 2 * hz * t));
    }
    return AudioClip::Create(name, Normalised(s, 0.7), 1, sampleRate);
}

AudioClipPtr SoundSynth::Click(const std::string& name) {
    std::vector<double> s(std::size_t(0.03 * rate));
    Noise random(7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double env = std::exp(-t * 220) * std::min(1.0, t / 0.0005);
        s[i] = env * (std::sin(twoPi * 2200 * t) + 0.4 * random.Next());
    }
    return AudioClip::Create(name, Normalised(s, 0.6), 1, sampleRate);
}

AudioClipPtr SoundSynth::LevelUp(const std::string& name) {
    std::vector<double> s(std::size_t(0.95 * rate));
    const int notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        AddNote(s, 0.09 * i, i == 3 ? 0.6 : 0.12, NoteHz(notes[i]), 1.0, 5);
    AddNote(s, 0.27, 0.6, NoteHz(76), 0.5, 3); // the held chord under the last note
    AddNote(s, 0.27, 0.6, NoteHz(79), 0.5, 3);
    return AudioClip::Create(name, Normalised(s, 0.7), 1, sampleRate);
}

AudioClipPtr SoundSynth::NewRecord(const std::string& name) {
    std::vector<double> s(std::size_t(0.8 * rate));
    AddNote(s, 0.0, 0.1, NoteHz(79), 0.9, 5);  // G5
    AddNote(s, 0.1, 0.1, NoteHz(81), 0.9, 5);  // A5
    AddNote(s, 0.2, 0.55, NoteHz(86), 1.0, 5); // D6 over D F# A
    AddNote(s, 0.2, 0.55, NoteHz(74), 0.5, 3);
    AddNote(s, 0.2, 0.55, NoteHz(78), 0.5, 3);
    AddNote(s, 0.2, 0.55, NoteHz(81), 0.5, 3);
    return AudioClip::Create(name, Normalised(s, 0.7), 1, sampleRate);
}

AudioClipPtr SoundSynth::Music(const std::string& name, int which) {
    assert(which == 0 || which == 1);
    struct Song {
        double bpm;
        int chords[4][3]; ///< one triad per bar (MIDI notes)
        int stepsPerBeat; ///< arpeggio notes per beat
    };
    static const Song songs[2] = {
        {90, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, 2},  // Am F C G
        {132, {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}}, 4}, // Em C G D
    };
    const Song& song = songs[which];
    const double beat = 60.0 / song.bpm;
    const double bar = 4 * beat;
    std::vector<double> s(std::size_t(std::lrint(4 * bar * rate)));
    for (int b = 0; b < 4; ++b) {
        const double start = b * bar;
        for (int note : song.chords[b]) // the pad
            AddNote(s, start, bar - 0.02, NoteHz(note), 0.18, 3);
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex) // the bass on every beat
            AddNote(s, start + beatIndex * beat, beat * 0.8, NoteHz(song.chords[b][0] - 12), 0.45, 3);
        const int steps = 4 * song.stepsPerBeat;
        const double step = beat / song.stepsPerBeat;
        for (int i = 0; i < steps; ++i) { // the arpeggio, up through the chord and its octave
            const int note = song.chords[b][i % 3] + 12 * (1 + (i / 3) % 2);
            AddNote(s, start + i * step, step * 0.9, NoteHz(note), 0.22, 5);
        }
    }
    return AudioClip::Create(name, Normalised(s, 0.7), 1, sampleRate);
}

} // namespace platform
