// The race clock: steps to seconds and scores, scores back to seconds, and the display of times.
#include "game/race/Timer.h"

#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

// The tests call FixedUpdate by hand and run no engine frames, so the number of steps on the clock
// is exactly what each loop asks for.
class TimerTest : public testing::Test {
protected:
    void SetUp() override { platform::MainLoop::Reset(); }
    void TearDown() override { platform::MainLoop::Reset(); }
    Timer& MakeTimer() { return platform::GameObject::Create("Clock").AddComponent<Timer>(); }
};

// A step lasts 0.02 s and scores 14, so 1500 steps are 30 s and 21000. Calls before Launch or
// after Stop leave the time as it is.
TEST_F(TimerTest, FifteenHundredStepsAreThirtySecondsAndScore21000) {
    Timer& timer = MakeTimer();
    timer.FixedUpdate(); // stopped until launched
    EXPECT_EQ(timer.GetScore(), 0);
    EXPECT_EQ(timer.GetTimeInMinutes().ToString(), "00:00.00");
    timer.Launch();
    for (int step = 0; step < 1500; ++step)
        timer.FixedUpdate();
    EXPECT_FLOAT_EQ(timer.GetTimeInSeconds(), 30.0f);
    EXPECT_EQ(timer.GetScore(), 21000);
    EXPECT_EQ(Timer::ScoreOfSteps(1500), 21000);
    EXPECT_EQ(timer.GetTimeInMinutes().ToString(), "00:30.00");
    timer.Stop();
    timer.FixedUpdate();
    EXPECT_EQ(timer.GetScore(), 21000) << "a stopped clock keeps its time for the summary";
}

// Converting back divides by 700 score units a second: 21000 / 700 = 30.
TEST_F(TimerTest, ScoresConvertToRealSecondsAndTheirText) {
    EXPECT_FLOAT_EQ(Timer::ConvertScoreToSeconds(21000), 30.0f);
    EXPECT_EQ(Timer::ConvertScoreToMinutes(21000), "00:30.00");
    EXPECT_EQ(Timer::ConvertScoreToMinutes(0), "00:00.00");
    for (int steps : {1, 50, 1234, 4321})
        EXPECT_EQ(Timer::ScoreOfSteps(steps), steps * 14) << steps;
}

// Checks that both routes to the text agree. 60.5 s carries into the minutes, 5.07 s keeps its
// leading zeros, and 6000 s shows as 100 minutes because the minutes do not roll over into hours.
TEST_F(TimerTest, ClockTextOfSeconds) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{59.99f, "00:59.99"}, {60.5f, "01:00.50"}, {6000.0f, "100:00.00"}, {5.07f, "00:05.07"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Timer::Clock(c.seconds).ToString(), c.text) << c.seconds;
        EXPECT_EQ(Timer::ConvertSecondsToMinutes(c.seconds), c.text) << c.seconds;
    }
}

} // namespace
