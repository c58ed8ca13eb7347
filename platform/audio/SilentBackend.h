// SilentBackend: a device that plays nothing but keeps every voice's time, so that game logic which asks
// whether a sound still plays behaves as with sound.
#pragma once

#include "platform/audio/AudioBackend.h"

#include <vector>

namespace platform::detail {

class SilentBackend final : public IAudioBackend {
public:
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, float offset, const VoiceParams& params) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetParams(int voice, const VoiceParams& params) override;
    bool IsActive(int voice) override;
    float Time(int voice) override;
    void Seek(int voice, float seconds) override;
    void ReleaseClip(std::uint64_t) override {}
    void SetListenerGain(float) override {}
    void Advance(float realSeconds) override;

private:
    struct Voice {
        bool used = false;
        bool active = false;
        bool paused = false;
        float length = 0;   ///< seconds
        float position = 0; ///< seconds
        VoiceParams params;
    };
    std::vector<Voice> voices;
};

} // namespace platform::detail
