// Time and Random: fixed steps counted without drift, the clock inside a step, seeded sequences.
#include "CoreFixture.h"

using namespace platform;
using namespace coretest;

namespace {
// Relies on a frame's fixed steps running before its Update: FixedUpdate counts them in
// `thisFrame`, then Update judges the count and clears it for the next frame.
struct StepCounter : Component {
    int steps = 0, framesWithOtherThanOneStep = 0, thisFrame = 0;
    float deltaInStep = 0, deltaInFrame = 0;
    void FixedUpdate() override {
        ++steps;
        ++thisFrame;
        // Inside a step deltaTime reads as the fixed step, while in Update it is the scaled frame
        // time; both are kept for comparison.
        deltaInStep = Time::deltaTime();
    }
    void Update() override {
        if (thisFrame != 1) ++framesWithOtherThanOneStep;
        thisFrame = 0;
        deltaInFrame = Time::deltaTime();
    }
};
} // namespace

using TimeTest = CoreTest;

// Expected steps are frames / rate * timeScale / fixedDeltaTime, rounded down. For example, 600
// frames at 60 fps and half speed give 5 scaled seconds, and 5 / 0.02 = 250. In the first case
// 0.02 * 0.7 equals the step of 0.014, so a small rounding error that built up would yield a frame
// with none or two.
TEST_F(TimeTest, FixedStepsAddUpWithoutDrift) {
    struct Case {
        int frameRate;
        float timeScale, fixedDeltaTime;
        int frames;
        int steps;
        bool oneStepPerFrame;
    } cases[] = {
        {50, 0.7f, 0.014f, 20000, 20000, true}, // the game's settings: one step in every frame
        {60, 1, 0.02f, 600, 500, false},        // 10 s
        {60, 0.5f, 0.02f, 600, 250, false},     {30, 1, 0.014f, 300, 714, false}, // 10 s / 0.014 = 714.28
        {-1, 1, 0.01f, 6000, 10000, false},                                       // uncapped: 1/60 s frames
    };
    for (const auto& c : cases) {
        // Also removes the previous case's counter and sets the frame and step counts back to
        // zero.
        MainLoop::Reset();
        Time::targetFrameRate = c.frameRate;
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDeltaTime;
        StepCounter& counter = GameObject::Create("counter").AddComponent<StepCounter>();
        Frames(c.frames);
        EXPECT_EQ(counter.steps, c.steps) << c.frameRate << " fps x " << c.timeScale;
        EXPECT_EQ(Time::fixedStepCount(), c.steps);
        if (c.oneStepPerFrame) {
            EXPECT_EQ(counter.framesWithOtherThanOneStep, 0);
            // An exact float comparison: the scaled frame time must equal the step to the last
            // bit.
            EXPECT_EQ(counter.deltaInFrame, c.fixedDeltaTime);
        }
        EXPECT_EQ(counter.deltaInStep, c.fixedDeltaTime);
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

TEST_F(TimeTest, UnscaledTimeIgnoresTheScale) {
    Time::timeScale = 0.25f;
    Frames(50); // one second of 50 frames
    // Allows only a few units in the last place of a double, so summing 50 float deltas of 0.02f
    // would miss it.
    EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.25);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.005f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9); // the virtual clock in headless runs
    EXPECT_FALSE(Time::inFixedTimeStep());
}

TEST(Random, SeededSequencesRepeat) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // `c` draws on every pass to stay level with `a`; one differing value is enough.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    // Saving the state, drawing, restoring and drawing again must give the same value.
    RandomGenerator::State saved = a.state();
    float next = a.value();
    a.SetState(saved);
    EXPECT_EQ(a.value(), next);
}

TEST(Random, RangesStayInBoundsAndCoverThem) {
    RandomGenerator r(7);
    struct Case {
        // `lowest` and `highest` must actually be drawn, not merely respected. No case has more
        // than three possible values, so 2000 draws reach both ends, and the fixed seed makes the
        // outcome repeat.
        int min, max, lowest, highest;
    } cases[] = {
        {0, 3, 0, 2}, // max is exclusive
        {-5, -2, -5, -3},
        {4, 4, 4, 4}, // empty range: min
        {5, 2, 3, 5}, // reversed: (max, min]
    };
    for (const auto& c : cases) {
        // Starting from the opposite extremes lets the first draw set both.
        int lowest = INT32_MAX, highest = INT32_MIN;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.min, c.max);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_EQ(lowest, c.lowest) << c.min << ".." << c.max;
        EXPECT_EQ(highest, c.highest) << c.min << ".." << c.max;
    }
    // The span is 2^32 - 1, which does not fit in a signed 32-bit int.
    int full = r.Range(INT32_MIN, INT32_MAX); // the widest span does not overflow
    EXPECT_LT(full, INT32_MAX);
    for (int i = 0; i < 1000; ++i) {
        // Unlike the int overload, the float range may return its upper bound.
        float v = r.Range(-2.0f, 3.0f);
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
        EXPECT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
    }
}
