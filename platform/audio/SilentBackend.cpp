// SilentBackend: voices advance by real time x pitch and end (or wrap) at the clip's length.
#include "platform/audio/SilentBackend.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

// Keeps the clock of each voice without producing sound. Play records the clip's length, start and
// parameters, and Advance then moves the position on, so time stands still unless Advance is
// called. A destroyed voice keeps its slot, which the next CreateVoice resets and hands out again,
// so indices stay valid.
int SilentBackend::CreateVoice() {
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (!voices[i].used) {
            voices[i] = Voice{};
            voices[i].used = true;
            return int(i);
        }
    voices.push_back(Voice{});
    voices.back().used = true;
    return int(voices.size() - 1);
}

void SilentBackend::DestroyVoice(int voice) {
    voices[std::size_t(voice)].used = false;
}

void SilentBackend::Play(int voice, const AudioClip& clip, float offset, const VoiceParams& params) {
    Voice& v = voices[std::size_t(voice)];
    v.length = clip.length();
    v.position = std::clamp(offset, 0.0f, v.length);
    v.params = params;
    // An empty clip never becomes active, which also keeps a zero length away from the fmod in
    // Advance.
    v.active = v.length > 0;
    v.paused = false;
}

void SilentBackend::Stop(int voice) {
    Voice& v = voices[std::size_t(voice)];
    v.active = false;
    v.paused = false;
    v.position = 0;
}

void SilentBackend::SetPaused(int voice, bool paused) {
    Voice& v = voices[std::size_t(voice)];
    // Pausing has no effect on a voice that is not playing, so no pause is carried over.
    if (v.active) v.paused = paused;
}

void SilentBackend::SetParams(int voice, const VoiceParams& params) {
    voices[std::size_t(voice)].params = params;
}

bool SilentBackend::IsActive(int voice) {
    return voices[std::size_t(voice)].active;
}

float SilentBackend::Time(int voice) {
    const Voice& v = voices[std::size_t(voice)];
    return v.active ? v.position : 0.0f;
}

void SilentBackend::Seek(int voice, float seconds) {
    Voice& v = voices[std::size_t(voice)];
    v.position = std::clamp(seconds, 0.0f, v.length);
}

void SilentBackend::Advance(float realSeconds) {
    for (Voice& v : voices) {
        if (!v.used || !v.active || v.paused) continue;
        // Pitch scales the time: 0.5 s at pitch 2 moves 1 s through the clip.
        v.position += realSeconds * v.params.pitch;
        if (v.position < v.length) continue;
        // The remainder keeps the overshoot, even over several rounds: position 2.5 in a 1 s loop
        // becomes 0.5.
        if (v.params.loop)
            v.position = std::fmod(v.position, v.length);
        else {
            v.active = false;
            v.position = 0;
        }
    }
}

} // namespace platform::detail
