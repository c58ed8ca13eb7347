// OGG Vorbis decoding through stb_vorbis (its implementation is compiled here, and only here: no other file
// includes stb_vorbis.h).
#include "platform/audio/AudioClip.h"

#include <climits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include "stb_vorbis.h" // header and implementation in one file (Debian names it .h)
#pragma GCC diagnostic pop

namespace platform::detail {

Status DecodeOgg(const std::vector<std::uint8_t>& bytes, std::vector<float>& samples, int& channels,
                 int& frequency) {
    if (bytes.size() > std::size_t(INT_MAX)) return Error{"file too large"};
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
    if (!vorbis)
        return Error{"not a readable OGG Vorbis stream (decoder error " + std::to_string(error) + ")"};
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    channels = info.channels;
    frequency = int(info.sample_rate);
    if (channels < 1 || channels > 2) {
        stb_vorbis_close(vorbis);
        return {}; // the caller names the unsupported channel count
    }
    samples.clear();
    std::vector<float> block(4096 * std::size_t(channels));
    for (;;) {
        const int frames =
            stb_vorbis_get_samples_float_interleaved(vorbis, channels, block.data(), int(block.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + std::ptrdiff_t(frames * channels));
    }
    stb_vorbis_close(vorbis);
    if (samples.empty()) return Error{"OGG Vorbis stream without samples"};
    return {};
}

} // namespace platform::detail
