/*
 * Adds a fixed amount per physics step to the race time, and turns that time into a score and into
 * display text. FixedUpdate and ScoreOfSteps share Step, so a live clock started at zero and a
 * bare step count give the same score. Going back, a score becomes seconds, then a Clock, then
 * text.
 */
#include "game/race/Timer.h"

#include "game/core/Engine.h"

#include <cmath>

namespace {

/// Two digits below 100, every digit above.
void AppendTwoDigits(std::string& out, int value) {
    if (value >= 0 && value < 10) out += '0';
    out += std::to_string(value);
}

} // namespace

void Timer::Clock::Update(float value) {
    const int whole = static_cast<int>(value);
    seconds = whole % 60;
    minutes = whole / 60;
    milliseconds = static_cast<int>(std::nearbyint((value - static_cast<float>(whole)) * 100.0f));
}

float Timer::Clock::ToNumber() const {
    return static_cast<float>(seconds) + static_cast<float>(minutes) * 60.0f +
           static_cast<float>(milliseconds) * 0.01f;
}

std::string Timer::Clock::ToString() const {
    std::string text;
    text.reserve(12);
    AppendTwoDigits(text, minutes);
    text += ':';
    AppendTwoDigits(text, seconds);
    text += '.';
    AppendTwoDigits(text, milliseconds);
    return text;
}

int Timer::GetScore() const {
    return static_cast<int>(std::nearbyint(time * Engine::Time::decimals * Engine::timeScale));
}

const Timer::Clock& Timer::GetTimeInMinutes() {
    clock.Update(time);
    return clock;
}

float Timer::ConvertScoreToSeconds(int score) {
    // The factor is 1 / 0.7, undoing the time scale that GetScore multiplies by, so the two must
    // change together: 2 s scores 1400, and 1400 comes back as 2.00.
    const float seconds = static_cast<float>(score) * 1.4285715f / Engine::Time::decimals;
    return std::nearbyint(seconds * Engine::Time::visibleDecimals) / Engine::Time::visibleDecimals;
}

std::string Timer::ConvertScoreToMinutes(int score) {
    return ConvertSecondsToMinutes(ConvertScoreToSeconds(score));
}

std::string Timer::ConvertSecondsToMinutes(float value) {
    return Clock(value).ToString();
}

namespace {

float Step(float time) {
    // Rounding after each addition keeps float error from building up over a long race.
    return std::nearbyint((time + Engine::realSecondsPerFrame) * Engine::Time::decimals) / Engine::Time::decimals;
}

} // namespace

int Timer::ScoreOfSteps(int steps) {
    float time = 0;
    for (int i = 0; i < steps; ++i)
        time = Step(time);
    return static_cast<int>(std::nearbyint(time * Engine::Time::decimals * Engine::timeScale));
}

void Timer::FixedUpdate() {
    if (!stop) time = Step(time);
}
