// OpenAlBackend: voices are OpenAL sources on one device and context; clips are uploaded once as 16-bit
// buffers on first play. The device is the default output device or a loopback device a test renders.
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/core/Result.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::detail {

class OpenAlBackend final : public IAudioBackend {
public:
    /// The system's default output device; an error when there is none.
    static Result<std::unique_ptr<OpenAlBackend>> OpenDefault();
    /// A loopback device mixing stereo float samples at `frequency` for RenderStereo.
    static Result<std::unique_ptr<OpenAlBackend>> OpenLoopback(int frequency);
    ~OpenAlBackend() override;

    /// Loopback only: mixes `frames` frames of what plays into interleaved stereo samples.
    std::vector<float> RenderStereo(int frames);
    bool isLoopback() const { return loopback; }

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, float offset, const VoiceParams& params) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetParams(int voice, const VoiceParams& params) override;
    bool IsActive(int voice) override;
    float Time(int voice) override;
    void Seek(int voice, float seconds) override;
    void ReleaseClip(std::uint64_t clipId) override;
    void SetListenerGain(float gain) override;
    void Advance(float) override {}

private:
    OpenAlBackend() = default;
    Status Init(void* device, const int* attributes);
    unsigned BufferFor(const AudioClip& clip);

    void* device = nullptr;  ///< ALCdevice*
    void* context = nullptr; ///< ALCcontext*
    bool loopback = false;
    void (*renderSamples)(void*, void*, int) = nullptr;
    std::vector<unsigned> sources;                       ///< voice -> AL source name, 0 when free
    std::unordered_map<std::uint64_t, unsigned> buffers; ///< clip id -> AL buffer name
};

} // namespace platform::detail
