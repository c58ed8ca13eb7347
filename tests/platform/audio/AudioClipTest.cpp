// Clips read from files: WAV in every sample layout we read, played back at the right pitch, and the
// errors of files that cannot be read.
#include "AudioFixture.h"
#include "tests/platform/os/TempDir.h"

#include <cstdint>
#include <fstream>
#include <string>

using namespace audiotest;

namespace {

void Put16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

/// A WAV of a 440 Hz sine on every channel, `seconds` long; dataExtra lies about the data length.
std::string Wav(int bits, int channels, int frequency, float seconds, int dataExtra = 0) {
    std::string data;
    const int frames = int(seconds * float(frequency));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double v = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / frequency);
            if (bits == 8)
                data += char(std::uint8_t(std::lrint(128 + v * 127)));
            else
                Put16(data, std::uint16_t(std::int16_t(std::lrint(v * 32767))));
        }
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, unsigned(channels));
    Put32(fmt, std::uint32_t(frequency));
    Put32(fmt, std::uint32_t(frequency * channels * bits / 8));
    Put16(fmt, unsigned(channels * bits / 8));
    Put16(fmt, unsigned(bits));
    std::string body = "WAVE";
    body += "LIST";
    Put32(body, 3); // an odd-sized chunk before the format, padded to an even length
    body += std::string("abc\0", 4);
    body += "fmt ";
    Put32(body, std::uint32_t(fmt.size()));
    body += fmt;
    body += "data";
    Put32(body, std::uint32_t(int(data.size()) + dataExtra));
    body += data;
    std::string file = "RIFF";
    Put32(file, std::uint32_t(body.size()));
    return file + body;
}

std::string Write(const TempDir& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST_F(AudioTest, WavFilesLoadInEveryLayoutAndPlayAtTheirPitch) {
    struct Case {
        int bits, channels, frequency;
    };
    TempDir dir;
    // A mono clip is spread over both ears by the mixer's panning law: the reference is a clip made in
    // memory.
    auto& reference = NewSource(Sine(440, 0.5f));
    reference.Play();
    const double monoLevel = ToneAmplitude(Listen(0.4f), 440);
    reference.Stop();
    for (Case c : {Case{16, 1, 48000}, Case{16, 2, 44100}, Case{8, 1, 22050}, Case{8, 2, 48000}}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bit, " + std::to_string(c.channels) + " channels");
        auto clip =
            platform::AudioClip::Load(Write(dir, "tone.wav", Wav(c.bits, c.channels, c.frequency, 0.5f)));
        ASSERT_TRUE(clip) << clip.error();
        EXPECT_EQ((*clip)->name(), "tone");
        EXPECT_EQ((*clip)->channels(), c.channels);
        EXPECT_EQ((*clip)->frequency(), c.frequency);
        EXPECT_NEAR((*clip)->length(), 0.5f, 1e-3f);
        auto& source = NewSource(*clip);
        source.Play();
        const std::vector<float> heard = Listen(0.4f);
        EXPECT_NEAR(ZeroCrossingHz(heard), 440, 4.4);
        EXPECT_NEAR(ToneAmplitude(heard, 440), c.channels == 2 ? 0.5 : monoLevel, 0.02);
        source.Stop();
    }
}

TEST_F(AudioTest, OggVorbisFileDecodesAndPlaysAtItsPitch) {
    // data/tone440.ogg: half a second of a 440 Hz sine at amplitude 0.5 on both channels, 44.1 kHz,
    // encoded once with libvorbis (quality 0.4) from samples computed like Sine().
    auto clip = platform::AudioClip::Load("tests/platform/audio/data/tone440.ogg");
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ((*clip)->name(), "tone440");
    EXPECT_EQ((*clip)->channels(), 2);
    EXPECT_EQ((*clip)->frequency(), 44100);
    EXPECT_NEAR((*clip)->length(), 0.5f, 0.01f);
    auto& source = NewSource(*clip);
    source.Play();
    const std::vector<float> heard = Listen(0.4f);
    EXPECT_NEAR(ZeroCrossingHz(heard), 440, 4.4);
    EXPECT_NEAR(ToneAmplitude(heard, 440), 0.5, 0.03);
}

TEST_F(AudioTest, UnreadableFilesAreErrorsNamingTheFile) {
    TempDir dir;
    std::string wav = Wav(16, 1, 48000, 0.1f);
    std::string noData = wav.substr(0, wav.find("data"));
    std::string format24 = wav;
    format24[wav.find("fmt ") + 8 + 14] = 24;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    for (const Case& c : {Case{"truncated.wav", Wav(16, 1, 48000, 0.1f, 1000), "truncated"},
                          Case{"nodata.wav", noData, "no data chunk"}, Case{"deep.wav", format24, "24-bit"},
                          Case{"text.ogg", "just some words", "not a WAV or OGG"},
                          Case{"broken.ogg", std::string("OggS") + std::string(200, '\x7f'), "OGG Vorbis"},
                          Case{"empty.wav", "", "not a WAV or OGG"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(dir, c.name, c.bytes);
        auto clip = platform::AudioClip::Load(path);
        ASSERT_FALSE(clip);
        EXPECT_NE(clip.error().find(path), std::string::npos) << clip.error();
        EXPECT_NE(clip.error().find(c.says), std::string::npos) << clip.error();
    }
    auto missing = platform::AudioClip::Load(dir / "missing.wav");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.wav"), std::string::npos);
}
