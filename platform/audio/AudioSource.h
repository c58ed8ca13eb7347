// AudioSource: a component that plays clips: one clip of its own (Play, Stop, Pause, UnPause, looping,
// pitch and volume) and any number of one-shot sounds mixed over it. Changes to loop, pitch and volume are
// heard from the next Audio::Update (once per frame). Disabling the component stops it.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    /// Playback rate: 1 plays as recorded, 2 an octave up and twice as fast. Values below 0 count as 0.
    float pitch = 1;
    /// 0..1.
    float volume = 1;
    /// Play `clip` each time the component is enabled (when it is created active, too).
    bool playOnAwake = true;

    AudioSource();
    ~AudioSource() override;

    /// Starts `clip` from the beginning (again, when it plays already). Nothing without a clip, nor while
    /// the component is disabled or its object inactive (a warning is logged).
    void Play();
    /// Stops the clip and every one-shot sound.
    void Stop();
    /// Holds the clip and the one-shot sounds where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// The clip plays (not paused, not stopped, not run out). One-shot sounds do not count.
    bool isPlaying() const;
    /// Seconds into the clip (0 when it does not play).
    float time() const;
    void SetTime(float seconds);
    /// Plays `sound` once over whatever plays, at volume x `volumeScale`; clip and settings stay as they are.
    /// Like Play, nothing while disabled or inactive.
    void PlayOneShot(AudioClipPtr sound, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;

    // For Audio.
    /// Applies the settings and frees finished one-shot voices.
    void Sync();
    /// The device is going away: every voice is forgotten.
    void DetachVoices();

private:
    struct OneShot {
        int voice;
        AudioClipPtr sound; ///< kept alive while it plays
        float volumeScale;
    };
    bool EnsureVoice();

    int voice = -1;
    AudioClipPtr playing; ///< the clip the voice was started with
    bool paused = false;
    std::vector<OneShot> oneShots;
};

} // namespace platform
