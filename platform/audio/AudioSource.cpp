// AudioSource: the clip's voice and the one-shot voices on the open device.
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/os/Log.h"

#include <algorithm>

namespace platform {

namespace {
// Plays one clip on a voice that is kept for reuse, and each one-shot on a voice of its own.
// Settings go to the device when a sound starts and again at each Sync, both times through Params,
// which raises a negative pitch to 0 and holds the volume within 0 and 1. The source keeps a
// reference to what it started, because a clip must outlive its play. One paused flag covers the
// clip and the one-shots.
detail::VoiceParams Params(bool loop, float pitch, float volume) {
    return {loop, std::max(pitch, 0.0f), std::clamp(volume, 0.0f, 1.0f)};
}
} // namespace

AudioSource::AudioSource() {
    Audio::Register(this);
}

AudioSource::~AudioSource() {
    Stop();
    if (voice >= 0) Audio::backend().DestroyVoice(voice);
    voice = -1;
    // Audio keeps a plain pointer to this source, which Update and Close would otherwise still
    // follow.
    Audio::Unregister(this);
}

bool AudioSource::EnsureVoice() {
    if (voice < 0) voice = Audio::backend().CreateVoice();
    if (voice < 0) Log::Warning("Audio: no voice left on the device for \"" + gameObject().name + "\"");
    return voice >= 0;
}

void AudioSource::Play() {
    if (!clip) return;
    // A disabled source would play on with nothing to stop it: its OnDisable has already come.
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: \"" + gameObject().name + "\" cannot play while disabled or inactive");
        return;
    }
    if (!EnsureVoice()) return;
    paused = false;
    // Started before the old clip is let go: the device's copy of a clip goes with it, once unused.
    Audio::backend().Play(voice, *clip, 0, Params(loop, pitch, volume));
    playing = clip;
}

void AudioSource::Stop() {
    // backend() opens a silent device when none is open, so it is asked for only when there is a
    // voice to stop.
    detail::IAudioBackend* device = voice >= 0 || !oneShots.empty() ? &Audio::backend() : nullptr;
    if (voice >= 0) device->Stop(voice);
    for (const OneShot& shot : oneShots)
        device->DestroyVoice(shot.voice);
    // Clips are let go after their voices, as the last reference takes the device's copy with it.
    oneShots.clear();
    playing.reset();
    paused = false;
}

void AudioSource::Pause() {
    if (paused) return;
    paused = true;
    if (voice >= 0) Audio::backend().SetPaused(voice, true);
    for (const OneShot& shot : oneShots)
        Audio::backend().SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    if (voice >= 0) Audio::backend().SetPaused(voice, false);
    for (const OneShot& shot : oneShots)
        Audio::backend().SetPaused(shot.voice, false);
}

bool AudioSource::isPlaying() const {
    return voice >= 0 && !paused && Audio::backend().IsActive(voice);
}

float AudioSource::time() const {
    return voice >= 0 ? Audio::backend().Time(voice) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (voice >= 0 && Audio::backend().IsActive(voice)) Audio::backend().Seek(voice, seconds);
}

void AudioSource::PlayOneShot(AudioClipPtr sound, float volumeScale) {
    if (!sound) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: \"" + gameObject().name + "\" cannot play while disabled or inactive");
        return;
    }
    const int shotVoice = Audio::backend().CreateVoice();
    if (shotVoice < 0) {
        Log::Warning("Audio: no voice left on the device for a one-shot sound");
        return;
    }
    Audio::backend().Play(shotVoice, *sound, 0, Params(false, pitch, volume * volumeScale));
    // Pause may have come earlier, even with nothing playing; the new voice then waits for UnPause
    // like the others.
    if (paused) Audio::backend().SetPaused(shotVoice, true);
    oneShots.push_back({shotVoice, std::move(sound), volumeScale});
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Sync() {
    detail::IAudioBackend& device = Audio::backend();
    if (voice >= 0) device.SetParams(voice, Params(loop, pitch, volume));
    std::erase_if(oneShots, [&](const OneShot& shot) {
        if (device.IsActive(shot.voice)) {
            // The scale is stored apart so that volume changes reach running shots: volume 0.5 at
            // scale 0.5 gives 0.25, and 0.5 once volume is 1.
            device.SetParams(shot.voice, Params(false, pitch, volume * shot.volumeScale));
            return false;
        }
        device.DestroyVoice(shot.voice);
        return true;
    });
}

void AudioSource::DetachVoices() {
    // No device call is made here; -1 makes the next Play ask the device then open for a new
    // voice.
    voice = -1;
    oneShots.clear();
    playing.reset();
    paused = false;
}

} // namespace platform
