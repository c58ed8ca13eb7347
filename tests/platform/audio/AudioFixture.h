// A loopback sound device per test, clips made of sine waves, and measures of what the device mixed.
#pragma once

#include "platform/app/MainLoop.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace audiotest {

inline constexpr int rate = 48000;

/// A mono sine of `hz` at `amplitude`, `seconds` long.
inline platform::AudioClipPtr Sine(float hz, float seconds, float amplitude = 0.5f,
                                   const char* name = "sine") {
    std::vector<float> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return platform::AudioClip::Create(name, std::move(samples), 1, rate);
}

/// The left channel of interleaved stereo.
inline std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = stereo[2 * i];
    return out;
}

inline double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

/// Frequency from the upward zero crossings (interpolated between samples).
inline double ZeroCrossingHz(const std::vector<float>& s, double sampleRate = rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = double(i - 1) + s[i - 1] / double(s[i - 1] - s[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    return crossings < 2 ? 0 : (crossings - 1) * sampleRate / (last - first);
}

/// Amplitude of the `hz` component (Goertzel), about the sine's amplitude for a pure tone.
inline double ToneAmplitude(const std::vector<float>& s, double hz, double sampleRate = rate) {
    const double w = 2 * std::numbers::pi * hz / sampleRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float v : s) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / double(s.size());
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        platform::Time::targetFrameRate = 50;
        // Only the null driver is probed: the loopback device needs no sound hardware, and no test should
        // wait on a sound server.
        setenv("ALSOFT_DRIVERS", "null", 1);
        platform::Status opened = platform::Audio::OpenLoopback(rate);
        ASSERT_TRUE(opened) << opened.error();
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        platform::Audio::Close();
    }
    /// A source on a new object, not yet playing.
    static platform::AudioSource& NewSource(platform::AudioClipPtr clip) {
        auto& source = platform::GameObject::Create("speaker").AddComponent<platform::AudioSource>();
        source.clip = std::move(clip);
        return source;
    }
    /// The left channel of the next `seconds` of mix.
    static std::vector<float> Listen(float seconds) {
        return Left(platform::Audio::Render(int(seconds * rate)));
    }
};

} // namespace audiotest
