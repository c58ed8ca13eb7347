// A loopback sound device per test and a fresh main loop, for the engine sound and the sound controller.
#pragma once

#include "platform/app/MainLoop.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace caraudiotest {

inline constexpr int rate = 48000;

/// A mono sine of `hz`, `seconds` long, named `name`.
inline platform::AudioClipPtr Sine(float hz, float seconds, const std::string& name) {
    std::vector<float> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return platform::AudioClip::Create(name, std::move(samples), 1, rate);
}

/// Root mean square of the left channel of the next `seconds` of mix.
inline double Level(float seconds) {
    const std::vector<float> mix = platform::Audio::Render(int(seconds * rate));
    double sum = 0;
    for (std::size_t i = 0; i < mix.size(); i += 2)
        sum += double(mix[i]) * mix[i];
    return mix.empty() ? 0 : std::sqrt(sum / double(mix.size() / 2));
}

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        platform::Time::targetFrameRate = 50;
        setenv("ALSOFT_DRIVERS", "null", 1); // the loopback device needs no sound hardware
        platform::Status opened = platform::Audio::OpenLoopback(rate);
        ASSERT_TRUE(opened) << opened.error();
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        platform::Audio::Close();
    }
};

} // namespace caraudiotest
