// Quaternion: the frame of reference (which way a positive angle turns), the z-x-y Euler order, Euler
// angles in [0, 360), and the constructions from directions.
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

using platform::Quaternion;
using platform::Vector3;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

TEST(Rotation, PositiveAnglesTurnTheDocumentedWay) {
    struct Case {
        Vector3 axis, from, to;
    } cases[] = {
        {Vector3::up, Vector3::forward, Vector3::right},   // about Y: +Z towards +X (turning right)
        {Vector3::right, Vector3::forward, Vector3::down}, // about X: +Z towards -Y (nose down)
        {Vector3::forward, Vector3::right, Vector3::up},   // about Z: +X towards +Y
    };
    for (const auto& c : cases)
        ExpectNear(Quaternion::AngleAxis(90, c.axis) * c.from, c.to);
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    // Each row: the same rotation built from its three turns, and where it sends a probe vector.
    Vector3 angles[] = {{30, 40, 50}, {-20, 170, 95}, {80, -45, 10}};
    for (const Vector3& a : angles) {
        Quaternion expected = Quaternion::AngleAxis(a.y, Vector3::up) *
                              Quaternion::AngleAxis(a.x, Vector3::right) *
                              Quaternion::AngleAxis(a.z, Vector3::forward);
        Quaternion q = Quaternion::Euler(a);
        EXPECT_TRUE(q == expected) << a.x << "," << a.y << "," << a.z;
        Vector3 probe{0.3f, -0.5f, 0.8f};
        Vector3 stepwise = Quaternion::AngleAxis(a.y, Vector3::up) *
                           (Quaternion::AngleAxis(a.x, Vector3::right) *
                            (Quaternion::AngleAxis(a.z, Vector3::forward) * probe));
        ExpectNear(q * probe, stepwise);
    }
    // Order matters: yaw then pitch is not pitch then yaw.
    EXPECT_FALSE(Quaternion::Euler(45, 45, 0) ==
                 Quaternion::AngleAxis(45, Vector3::right) * Quaternion::AngleAxis(45, Vector3::up));
}

TEST(Rotation, EulerAnglesAreInZeroTo360AndRoundTrip) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}}, // negative angles come back in [0, 360)
        {{0, 360, 0}, {0, 0, 0}},           // a whole turn is 0, never 360
        {{0, -0.00001f, 0}, {0, 0, 0}},     // just below 0 must not round to 360
        {{30, 400, 0}, {30, 40, 0}},
        {{90, 30, 0}, {90, 30, 0}}, // straight down: z folds into y
        {{-90, 0, 0}, {270, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        ExpectNear(e, c.out, 2e-2f);
        EXPECT_TRUE(Quaternion::Euler(e) == Quaternion::Euler(c.in));
    }
    // Beyond +-90 of pitch the decomposition differs but names the same rotation.
    Quaternion q = Quaternion::Euler(120, 10, 20);
    EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q);
}

TEST(Rotation, LookRotationAndFromTo) {
    Vector3 dir = Vector3(1, 0.5f, -2).normalized();
    Quaternion look = Quaternion::LookRotation(dir);
    ExpectNear(look * Vector3::forward, dir);
    EXPECT_NEAR(Vector3::Dot(look * Vector3::right, Vector3::up), 0, 1e-5f); // right stays level
    EXPECT_GT((look * Vector3::up).y, 0);
    ExpectNear(Quaternion::LookRotation(Vector3::right) * Vector3::forward, Vector3::right);
    // Looking straight up has no unique up: still a valid rotation onto the direction.
    ExpectNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);

    Vector3 pairs[][2] = {{Vector3::forward, Vector3::right},
                          {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
                          {Vector3::up, Vector3::down}}; // opposite directions: a half turn
    for (auto& p : pairs)
        ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized());
}

TEST(Rotation, InverseSlerpAndAngle) {
    Quaternion q = Quaternion::Euler(20, 70, -30);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 110, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 100, 1e-3f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::Euler(0, 60, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b); // clamped
    // q and -q are one rotation; interpolation takes the short arc.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(Quaternion::Slerp(a, negB, 0.5f) == Quaternion::Euler(0, 60, 0));
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 30) == Quaternion::Euler(0, 40, 0));
}
