// WAV decoding: RIFF/WAVE with PCM 8-bit (unsigned) or 16-bit (signed little-endian) samples.
// Every length is checked against the bytes present: a damaged file is an error, never a wild read.
#include "platform/audio/AudioClip.h"

#include <cstring>

namespace platform::detail {

namespace {
// Turns the bytes of a WAV file into interleaved float samples. DecodeWav checks the RIFF header
// and then walks the chunks in file order, taking the layout from the format chunk and returning
// at the first data chunk. Chunks of other kinds are skipped, and the little-endian helpers do no
// bounds checks, so their callers must do so first.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
} // namespace

Status DecodeWav(const std::vector<std::uint8_t>& bytes, std::vector<float>& samples, int& channels,
                 int& frequency) {
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Error{"not a RIFF/WAVE file"};
    int bits = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint32_t length = U32(chunk + 4);
        const std::size_t body = pos + 8;
        // The loop condition guarantees body <= size, so the subtraction cannot wrap; adding
        // length to body instead could overflow where size_t is 32 bits.
        if (length > size - body) return Error{"chunk runs past the end of the file (truncated?)"};
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return Error{"format chunk too short"};
            const std::uint8_t* f = bytes.data() + body;
            std::uint16_t format = U16(f);
            // The tag occupies bytes 24 and 25 of the chunk, hence the minimum length of 26.
            if (format == 0xFFFE && length >= 26) format = U16(f + 24); // extensible: the sub-format's tag
            if (format != 1) return Error{"WAV format " + std::to_string(format) + " (only PCM is read)"};
            channels = U16(f + 2);
            frequency = int(U32(f + 4));
            bits = U16(f + 14);
            if (bits != 8 && bits != 16)
                return Error{std::to_string(bits) + "-bit samples (only 8 and 16 are read)"};
            if (channels < 1) return Error{"no channels"};
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format, bits and so frameBytes would be 0, and the division below would
            // fail.
            if (!haveFormat) return Error{"data before the format chunk"};
            const std::uint8_t* d = bytes.data() + body;
            const std::size_t bytesPerSample = std::size_t(bits / 8);
            const std::size_t frameBytes = bytesPerSample * std::size_t(channels);
            // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 2 frames of 4 bytes,
            // giving 4 samples and ignoring the last 2 bytes.
            const std::size_t count = (length / frameBytes) * std::size_t(channels);
            samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // Both forms map to -1 up to just below 1: 8-bit 0, 128 and 255 give -1, 0 and
                // about 0.992, and 16-bit -32768 gives -1.
                if (bits == 8)
                    samples[i] = (float(d[i]) - 128.0f) / 128.0f;
                else
                    samples[i] = float(std::int16_t(U16(d + 2 * i))) / 32768.0f;
            }
            return {};
        }
        // The stored length leaves out the padding byte, so a chunk of 5 bytes moves the position
        // on by 6.
        pos = body + length + (length & 1); // chunks are padded to an even length
    }
    return Error{haveFormat ? "no data chunk" : "no format chunk"};
}

} // namespace platform::detail
