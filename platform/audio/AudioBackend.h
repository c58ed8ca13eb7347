// IAudioBackend: what Audio needs of a device, voice by voice. Two implementations: OpenAL (a real or a
// loopback device) and a silent one that only keeps time. Internal to platform/audio.
#pragma once

#include <cstdint>

namespace platform {

class AudioClip;

namespace detail {

/// Settings of a playing voice that may change while it plays.
struct VoiceParams {
    bool loop = false;
    float pitch = 1; ///< playback rate, >= 0
    float gain = 1;  ///< 0..1
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    /// A new voice's handle (>= 0), or -1 when the device has no more.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    /// Starts `clip` from `offset` seconds (the clip outlives the play: sources hold it).
    virtual void Play(int voice, const AudioClip& clip, float offset, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetParams(int voice, const VoiceParams& params) = 0;
    /// Playing or paused (false once stopped or run to the end of a clip that does not loop).
    virtual bool IsActive(int voice) = 0;
    /// Seconds into the clip; 0 when not active.
    virtual float Time(int voice) = 0;
    virtual void Seek(int voice, float seconds) = 0;
    /// Forget the device's copy of a clip that is going away.
    virtual void ReleaseClip(std::uint64_t clipId) = 0;
    virtual void SetListenerGain(float gain) = 0;
    /// Once per frame with the real seconds that passed (the silent device's clock).
    virtual void Advance(float realSeconds) = 0;
};

} // namespace detail
} // namespace platform
