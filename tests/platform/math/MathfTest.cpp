// Mathf: rounding, signs, angle arithmetic and smoothing as game rules rely on them.
#include "platform/math/Mathf.h"

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

using platform::Mathf;
using platform::Vector2;
using platform::Vector3;

TEST(Mathf, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    } cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4}, // halves go to even, not away from zero
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2}, // the same below zero
        {2.4999998f, 2},
        {2.5000002f, 3},       // just either side of a half
        {1234567.5f, 1234568}, // large values keep the rule
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        EXPECT_EQ(Mathf::Round(c.value), float(c.expected)) << c.value;
    }
}

TEST(Mathf, SignIsPositiveForZero) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, AngleArithmeticTakesTheShortWayRound) {
    struct Case {
        float current, target, delta;
    } cases[] = {
        {10, 350, -20}, // backwards across 0
        {350, 10, 20},  // forwards across 360
        {0, 180, 180},  // exactly opposite: +180
        {-720, 30, 30}, // whole turns are ignored
        {90, 90 + 360 * 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current;

    // MoveTowardsAngle crosses 360 and stops on the target instead of overshooting.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeValues) {
    EXPECT_NEAR(Mathf::Repeat(-1, 360), 359, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(725, 360), 5, 1e-4f);
    EXPECT_NEAR(Mathf::PingPong(3, 2), 1, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(-0.5f, 2), 0.5f, 1e-6f);
}

TEST(Mathf, LerpFamilyClampsWhereItShould) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 7), 0.0f); // equal bounds: no division by zero
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Mathf, SmoothDampReachesTheTargetWithoutOvershoot) {
    float value = 0, velocity = 0, highest = 0;
    for (int i = 0; i < 200; ++i) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 0.02f);
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(value, 10, 1e-3f);
    EXPECT_LE(highest, 10.0f);

    // The speed limit holds: at most maxSpeed x dt per step.
    value = 0, velocity = 0;
    value = Mathf::SmoothDamp(value, 100, velocity, 0.01f, 0.1f, 5);
    EXPECT_LE(value, 5 * 0.1f + 1e-4f);
}

TEST(Vectors, FrameIsLeftHandedAndAnglesAreSigned) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    // About +Y, turning +Z towards +X is positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0); // no direction: 0, not NaN
}

TEST(Vectors, ShortVectorsHaveNoDirection) {
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero);
    EXPECT_NEAR(Vector3(3, 0, 4).normalized().magnitude(), 1, 1e-6f);
    EXPECT_EQ(Vector3::Project(Vector3::one, Vector3::zero), Vector3::zero);
}

TEST(Vectors, ProjectionsAndClamping) {
    Vector3 v{3, 4, 5};
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up * 7), Vector3(3, 0, 5)); // the normal need not be unit
    EXPECT_EQ(Vector3::Project(v, Vector3::up * 2), Vector3(0, 4, 0));
    EXPECT_NEAR(Vector3::ClampMagnitude(v, 2).magnitude(), 2, 1e-5f);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(1, 0, 0), 3), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
}
