// AudioClip: construction, file loading and release of the device's copy.
#include "platform/audio/AudioClip.h"

#include "platform/audio/Audio.h"

#include <atomic>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

namespace {
// Turns samples, file bytes or whole files into clips, each with an id from this counter. Load
// reads a file and hands the bytes to Decode, which picks a decoder by the leading bytes, checks
// the result and ends in Create. The id is the key of the device's copy, which the destructor asks
// Audio to release once the last holder lets go.
std::atomic<std::uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : clipName(std::move(name)), data(std::move(samples)), channelCount(channels), sampleRate(frequency),
      clipId(nextClipId++) {}

AudioClip::~AudioClip() {
    Audio::ReleaseClip(clipId);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                                   int frequency) {
    assert(channels == 1 || channels == 2);
    assert(frequency > 0);
    assert(samples.size() % std::size_t(channels) == 0);
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

Result<std::shared_ptr<const AudioClip>> AudioClip::Decode(const std::vector<std::uint8_t>& bytes,
                                                           std::string name, const std::string& label) {
    std::vector<float> samples;
    int channels = 0;
    int frequency = 0;
    Status status;
    // The size is tested first because the comparison reads four bytes. Ten bytes that start with
    // RIFF fail both branches and give the error.
    if (bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF"))
        status = detail::DecodeWav(bytes, samples, channels, frequency);
    else if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "OggS"))
        status = detail::DecodeOgg(bytes, samples, channels, frequency);
    else
        status = Error{"not a WAV or OGG Vorbis file"};
    if (!status) return Error{label + ": " + status.error()};
    // Create only asserts its conditions, so bad values from a file have to become errors here.
    if (channels != 1 && channels != 2)
        return Error{label + ": " + std::to_string(channels) + " channels (only mono and stereo are played)"};
    if (frequency <= 0) return Error{label + ": no sample rate"};
    return Create(std::move(name), std::move(samples), channels, frequency);
}

Result<std::shared_ptr<const AudioClip>> AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path + ": cannot be opened"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error{path + ": cannot be read"};
    // stem() makes "door" of "sounds/door.wav". An empty file gets this far and fails in Decode.
    return Decode(bytes, std::filesystem::path(path).stem().string(), path);
}

} // namespace platform
