// Touches: the mouse as finger 0, real fingers with stable ids and order, phases that follow the frames.
#include "InputFixture.h"

#include <vector>

namespace platform::test {
namespace {

using InputTouches = InputFixture;

// Only the fields under test are copied, so an expected touch can be written as a short braced
// row. There is no equality operator; ExpectTouches compares field by field and so names the one
// that differs.
struct Seen {
    int fingerId;
    TouchPhase phase;
    Vector2 position, delta;
};

/// This frame's touches, for comparing against a row of expectations.
std::vector<Seen> Current() {
    std::vector<Seen> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        // The index is a place in this frame's list, not a finger id; the two differ once a finger
        // has been lifted and its id reused.
        const Touch& t = Input::GetTouch(i);
        seen.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
    }
    return seen;
}

// Order matters: touch i is compared with row i. The size check is an ASSERT because the loop
// indexes both lists; it leaves only this helper, so the calling test goes on with its next step.
void ExpectTouches(const std::vector<Seen>& expected, const char* when) {
    const std::vector<Seen> seen = Current();
    ASSERT_EQ(seen.size(), expected.size()) << when;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].fingerId, expected[i].fingerId) << when << ", touch " << i;
        EXPECT_EQ(seen[i].phase, expected[i].phase) << when << ", touch " << i;
        EXPECT_EQ(seen[i].position, expected[i].position) << when << ", touch " << i;
        EXPECT_EQ(seen[i].delta, expected[i].delta) << when << ", touch " << i;
    }
}

TEST_F(InputTouches, LeftMouseButtonIsFingerZeroWithoutATouchScreen) {
    // The mouse stands in for a finger only as long as no touch screen is known, so this must hold
    // before the steps below mean anything.
    ASSERT_FALSE(Input::touchSupported());
    Frame([] { Input::InjectMouseMove({100, 200}); });
    ExpectTouches({}, "hovering is no touch");
    Frame([] { Input::InjectMouseButton(0, true); });
    ExpectTouches({{0, TouchPhase::Began, {100, 200}, {0, 0}}}, "press");
    Frame();
    ExpectTouches({{0, TouchPhase::Stationary, {100, 200}, {0, 0}}}, "held still");
    // The delta is measured from the previous frame's position: 130 - 100 = 30 and 190 - 200 =
    // -10.
    Frame([] { Input::InjectMouseMove({130, 190}); });
    ExpectTouches({{0, TouchPhase::Moved, {130, 190}, {30, -10}}}, "dragged");
    // Movement in the release frame is not lost: the Ended touch carries the final position and a
    // delta of 135 - 130 = 5.
    Frame([] {
        Input::InjectMouseMove({135, 190});
        Input::InjectMouseButton(0, false);
    });
    ExpectTouches({{0, TouchPhase::Ended, {135, 190}, {5, 0}}}, "released");
    Frame();
    ExpectTouches({}, "gone after its Ended frame");
    Frame([] { Input::InjectMouseButton(1, true); });
    ExpectTouches({}, "other buttons are no touch");
}

TEST_F(InputTouches, RealFingersKeepTheirIdsAndOrderAndFreedIdsAreReused) {
    // The injected ids are arbitrary numbers, even negative ones. Input maps them to small finger
    // ids, so 9001 is reported as 0 and -5 as 1.
    Frame([] { Input::InjectTouch(9001, {10, 10}, TouchPhase::Began); });
    Frame([] { Input::InjectTouch(-5, {500, 300}, TouchPhase::Began); });
    ExpectTouches({{0, TouchPhase::Stationary, {10, 10}, {0, 0}}, {1, TouchPhase::Began, {500, 300}, {0, 0}}},
                  "second finger lands");
    // The events arrive in the opposite order to the landings, yet the list below keeps the
    // landing order.
    Frame([] {
        Input::InjectTouch(-5, {520, 300}, TouchPhase::Moved);
        Input::InjectTouch(9001, {12, 10}, TouchPhase::Ended);
    });
    ExpectTouches({{0, TouchPhase::Ended, {12, 10}, {2, 0}}, {1, TouchPhase::Moved, {520, 300}, {20, 0}}},
                  "first lifted, second drags");
    // Finger 9001 left the list after its Ended frame, which frees id 0. The newcomer gets 0
    // rather than 2 but stands behind finger 1, so ids do not rise along the list.
    Frame([] { Input::InjectTouch(42, {700, 100}, TouchPhase::Began); });
    ExpectTouches(
        {{1, TouchPhase::Stationary, {520, 300}, {0, 0}}, {0, TouchPhase::Began, {700, 100}, {0, 0}}},
        "the lifted finger's place closes up; a new finger takes the free id and comes last");
    EXPECT_TRUE(Input::touchSupported());

    // With a touch screen the mouse is a mouse only.
    Frame([] { Input::InjectMouseButton(0, true); });
    // Only the two real fingers count; a mouse still treated as a touch would make three.
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTouches, LiftInTheLandingFrameIsReportedInTheNextFrame) {
    Frame([] {
        Input::InjectTouch(1, {50, 60}, TouchPhase::Began);
        // A touch has one phase per frame, so Began and Ended cannot both be shown. The lift is
        // held back one frame, so that code waiting for Began never misses a short tap.
        Input::InjectTouch(1, {50, 60}, TouchPhase::Ended);
    });
    ExpectTouches({{0, TouchPhase::Began, {50, 60}, {0, 0}}}, "landing frame");
    Frame();
    ExpectTouches({{0, TouchPhase::Ended, {50, 60}, {0, 0}}}, "next frame");
    Frame();
    ExpectTouches({}, "then gone");
}

TEST_F(InputTouches, QuickSecondTapNearTheFirstCountsTwo) {
    const auto tap = [](Vector2 at) {
        Frame([&] { Input::InjectTouch(7, at, TouchPhase::Began); });
        // The count is read in the landing frame, when this touch is the only one and therefore
        // has index 0.
        const int count = Input::GetTouch(0).tapCount;
        Frame([&] { Input::InjectTouch(7, at, TouchPhase::Ended); });
        // The extra frame lets the Ended touch drop out of the list, so the next tap starts with
        // an empty one.
        Frame();
        return count;
    };
    EXPECT_EQ(tap({100, 100}), 1);
    EXPECT_EQ(tap({110, 100}), 2) << "quick and near";
    // The distance is taken from the previous tap: 600 - 110 = 490 is too far, where 10 was near
    // enough, and counting restarts at 1.
    EXPECT_EQ(tap({600, 100}), 1) << "far away";
    // The next tap hits the same spot as the last, so only the idle frames can be what keeps the
    // count from reaching 2.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(tap({600, 100}), 1) << "a second later";
}

} // namespace
} // namespace platform::test
