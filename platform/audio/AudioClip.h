// AudioClip: a sound held in memory as interleaved float samples (-1..1), loaded from a WAV (PCM 8/16-bit)
// or OGG Vorbis file or made from samples. Shared by the sources that play it; immutable once made.
#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    /// A clip of `samples` (interleaved when channels is 2; frames = samples.size() / channels).
    /// channels is 1 or 2, frequency > 0 samples per second per channel.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency);
    /// Reads a .wav or .ogg file (chosen by its content, not its extension). The clip is named after the
    /// file without folder and extension; errors name the file.
    static Result<std::shared_ptr<const AudioClip>> Load(const std::string& path);
    /// Decodes a file's bytes; `label` names the source in error messages.
    static Result<std::shared_ptr<const AudioClip>> Decode(const std::vector<std::uint8_t>& bytes,
                                                           std::string name, const std::string& label);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return clipName; }
    /// Sample frames per channel.
    int samples() const { return int(data.size()) / channelCount; }
    int channels() const { return channelCount; }
    int frequency() const { return sampleRate; }
    /// Seconds.
    float length() const { return float(samples()) / float(sampleRate); }
    /// Interleaved samples, -1..1.
    const std::vector<float>& sampleData() const { return data; }
    /// Unique for the run (never reused), the key under which a device keeps its copy.
    std::uint64_t id() const { return clipId; }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    std::string clipName;
    std::vector<float> data;
    int channelCount;
    int sampleRate;
    std::uint64_t clipId;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace detail {
/// The decoders (AudioDecoders.cpp, OggDecoder.cpp): fill samples/channels/frequency or return why not.
Status DecodeWav(const std::vector<std::uint8_t>& bytes, std::vector<float>& samples, int& channels,
                 int& frequency);
Status DecodeOgg(const std::vector<std::uint8_t>& bytes, std::vector<float>& samples, int& channels,
                 int& frequency);
} // namespace detail

} // namespace platform
