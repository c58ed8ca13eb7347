// Touch schemes: fingers by touch order and the pause corner, then each layout's zones and pads from
// injected touches (and the mouse as touch 0), tilt for the accelerometer layout.
#include "game/input/TouchControl.h"

#include "game/input/TouchAccelerometer.h"
#include "game/input/TouchArrows.h"
#include "game/input/TouchRecommend.h"
#include "game/input/TouchWheel.h"
#include "game/ui/Main.h"
#include "platform/core/Core.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/input/InputFrame.h"

#include <cmath>
#include <memory>

namespace {

using platform::Input;
using platform::TouchPhase;
using platform::Vector2;
using C = Preference::Control;

/// What the scheme gave in one frame.
struct Drive {
    bool gas, brake;
    // Steering from -1, full left, to 1, full right; 0 is straight ahead.
    float wheel;
};

// Tests call Make for a scheme, then Frame once for each input frame. On the 1920 x 1080 screen of
// the base fixture, fraction x 0.05 is pixel 96 and y 0.9 is pixel 972 from the bottom.
class TouchControlTest : public inputtest::InputFrameTest {
protected:
    /// A scheme of `scheme` with its graphics under a HUD sheet when `withHud`.
    void Make(C scheme, bool withHud = false) {
        // Only this branch sets `hud`, and nothing here clears it: a later Make without a HUD in
        // the same test still passes on the old sheet unless the test nulls `hud` first.
        if (withHud) {
            auto& sheet = platform::GameObject::Create<platform::RectTransform>("InGame");
            static_cast<platform::RectTransform&>(sheet.transform()).SetSizeDelta({1920, 1080});
            hud = &sheet.transform();
        }
        control = std::make_unique<TouchControl>(scheme, hud, [this] { ++pauses; });
    }
    /// One frame: the events, then the scheme's update.
    Drive Frame(const std::function<void()>& events = {}) {
        // The input frame has to be finished before Update reads it, and the getters come last so
        // that the result belongs to this frame's touches.
        Events(events);
        control->Update();
        return {control->Gas(), control->Brake(), control->WheelRotation()};
    }
    /// A touch at screen fractions (x from the left, y from the bottom).
    static void Touch(long long id, float x, float y, TouchPhase phase) {
        Input::InjectTouch(id, {x * float(platform::Screen::width), y * float(platform::Screen::height)},
                           phase);
    }
    // The cast is unchecked: `Layout` must be the layout of the scheme last given to Make. Fetch
    // the reference again after another Make, which replaces the scheme.
    template <class Layout> Layout& As() { return static_cast<Layout&>(control->touchScreen()); }

    std::unique_ptr<TouchControl> control;
    platform::Transform* hud = nullptr;
    int pauses = 0;
};

TEST_F(TouchControlTest, ATouchLandingInThePauseCornerPausesAndNeverDrives_OneMovedThereLaterDoesNot) {
    Make(C::Arrows);
    Drive landed = Frame([] {
        Touch(1, 0.9f, 0.5f, TouchPhase::Began);  // gas, handled before the corner touch
        Touch(2, 0.05f, 0.9f, TouchPhase::Began); // the corner
    });
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(landed.gas) << "the frame of the pause drives nothing";
    EXPECT_EQ(landed.wheel, 0);

    // Nothing is injected, yet both fingers stay down. Finger 2 at x 0.05 would steer -1 if its
    // landing in the corner were forgotten.
    Drive held = Frame();
    EXPECT_EQ(pauses, 1) << "only the landing frame pauses";
    EXPECT_TRUE(held.gas) << "the other finger drives again";
    EXPECT_EQ(held.wheel, 0) << "the corner finger is over the left arrow but never steers";

    // An ended touch still counts in its last frame, so the finger list is empty only after this
    // frame and the next one.
    Frame([] {
        Touch(1, 0.9f, 0.5f, TouchPhase::Ended);
        Touch(2, 0.05f, 0.9f, TouchPhase::Ended);
    });
    Frame(); // both fingers gone
    ASSERT_TRUE(control->fingers().empty());

    // x 0.4 lies between the right arrow, which stops at 0.3, and the brake, which starts past
    // 0.65, so the finger lands on nothing before it slides.
    Frame([] { Touch(3, 0.4f, 0.5f, TouchPhase::Began); });
    Drive moved = Frame([] { Touch(3, 0.05f, 0.9f, TouchPhase::Moved); });
    EXPECT_EQ(pauses, 1) << "a finger that slides into the corner does not pause";
    EXPECT_EQ(moved.wheel, -1) << "it steers like any finger over the left arrow";
}

TEST_F(TouchControlTest, FingersFollowTheirTouchesWhenAnEarlierTouchEnds) {
    Make(C::Recommend);
    Frame([] { Touch(1, 0.1f, 0.5f, TouchPhase::Began); }); // steering thumb
    Drive both = Frame([] { Touch(2, 0.8f, 0.5f, TouchPhase::Began); });
    EXPECT_TRUE(both.gas);
    EXPECT_EQ(both.wheel, -1);
    // Touch 1 is still listed in this frame and drops out in the next, which moves touch 2 from
    // index 1 to index 0. A scheme that remembered fingers by index would lose the pad's finger
    // here.
    Frame([] { Touch(1, 0.1f, 0.5f, TouchPhase::Ended); });
    // The pad's touch is now the first one: it must still be the pad's finger.
    Drive after = Frame([] { Touch(2, 0.8f, 0.3f, TouchPhase::Moved); });
    EXPECT_EQ(control->fingers().size(), 1u);
    EXPECT_EQ(after.wheel, 0);
    EXPECT_TRUE(after.brake) << "the pad's finger was dragged down by 0.2";
    EXPECT_FALSE(after.gas);
}

// The brake limit is a tenth of the height, 108 pixels of 1080, measured from where the finger
// landed at y 540: 432 is exactly on it and 431 is one pixel past.
TEST_F(TouchControlTest, RecommendPad_GasHeld_BrakeOnlyPastATenthDown_CoastsAfterRelease) {
    Make(C::Recommend, true);
    auto& layout = As<TouchControl::Recommend>();
    Drive first = Frame([] { Input::InjectTouch(1, {1500, 540}, TouchPhase::Began); });
    EXPECT_TRUE(first.gas);
    EXPECT_FALSE(first.brake);
    ASSERT_TRUE(layout.model.enabled);
    ASSERT_NE(layout.model.gameObject, nullptr);
    EXPECT_TRUE(layout.model.gameObject->activeSelf());
    const platform::Vector3 start = Main::ScreenToCanvasPosition({1500, 540});
    EXPECT_EQ(layout.model.transform->anchoredPosition(), Vector2(start.x, start.y))
        << "shown where it landed";

    Drive second = Frame([] { Input::InjectTouch(2, {1700, 700}, TouchPhase::Began); });
    EXPECT_TRUE(second.gas) << "a second finger on the right half changes nothing";
    EXPECT_EQ(layout.pad.Held(), control->fingers()[0]);
    Frame([] { Input::InjectTouch(2, {1700, 700}, TouchPhase::Ended); });

    Drive exact = Frame([] { Input::InjectTouch(1, {1500, 432}, TouchPhase::Moved); }); // 0.1 down
    EXPECT_TRUE(exact.gas) << "exactly a tenth down is still gas";
    EXPECT_FALSE(exact.brake);
    EXPECT_EQ(layout.model.transform->anchoredPosition(), Vector2(start.x, start.y))
        << "the graphic stays put";

    Drive past = Frame([] { Input::InjectTouch(1, {1500, 431}, TouchPhase::Moved); });
    EXPECT_TRUE(past.brake);
    EXPECT_FALSE(past.gas);

    // The last position is 431, still 109 pixels down, so this final frame brakes.
    Drive lifted = Frame([] { Input::InjectTouch(1, {1500, 431}, TouchPhase::Ended); });
    EXPECT_TRUE(lifted.brake) << "the finger still counts in the frame it ends";
    // Two empty frames, because gas coming back a frame late would slip past a single check.
    for (int i = 0; i < 2; ++i) {
        Drive coast = Frame();
        EXPECT_FALSE(coast.gas || coast.brake) << "no gas after the release: the car coasts";
    }
    EXPECT_FALSE(layout.model.enabled);
    EXPECT_FALSE(layout.model.gameObject->activeSelf());
}

TEST_F(TouchControlTest, RecommendLeftHalfSteers_AThumbSlidingOverFromTheLeftNeverBecomesThePad) {
    Make(C::Recommend);
    EXPECT_EQ(Frame([] { Touch(1, 0.1f, 0.6f, TouchPhase::Began); }).wheel, -1);
    Frame([] { Touch(1, 0.1f, 0.6f, TouchPhase::Ended); });
    Frame();
    EXPECT_EQ(Frame([] { Touch(2, 0.3f, 0.6f, TouchPhase::Began); }).wheel, 1);
    // At 0.7 a fresh touch would become the pad and give gas. This one began at 0.3, and the start
    // decides, so it neither steers nor drives.
    Drive slid = Frame([] { Touch(2, 0.7f, 0.6f, TouchPhase::Moved); });
    EXPECT_EQ(slid.wheel, 0);
    EXPECT_FALSE(slid.gas) << "it started on the left half: not the pad";
    EXPECT_FALSE(As<TouchControl::Recommend>().pad.Exists());
}

// The rows sit on the borders: y 0.29 brakes while 0.3 already steers, and x 0.49 steers left
// while 0.5 belongs to the right half. In the brake strip x is ignored, so the wheel stays at 0.
TEST_F(TouchControlTest, SimpleDrivesByItself_TheBottomBrakesAndStopsTheGas_TheHalvesSteer) {
    Make(C::Simple);
    struct Case {
        float x, y;
        Drive drive;
    } cases[] = {
        {0.2f, 0.2f, {false, true, 0}},   {0.8f, 0.29f, {false, true, 0}}, {0.2f, 0.3f, {true, false, -1}},
        {0.49f, 0.9f, {true, false, -1}}, {0.5f, 0.6f, {true, false, 1}},
    };
    Drive none = Frame();
    EXPECT_TRUE(none.gas) << "gas with no finger on the screen";
    EXPECT_FALSE(none.brake);
    long long id = 1;
    for (const Case& c : cases) {
        Drive d = Frame([&] { Touch(id, c.x, c.y, TouchPhase::Began); });
        EXPECT_EQ(d.gas, c.drive.gas) << c.x << ", " << c.y;
        EXPECT_EQ(d.brake, c.drive.brake) << c.x << ", " << c.y;
        EXPECT_EQ(d.wheel, c.drive.wheel) << c.x << ", " << c.y;
        // The ended touch is gone by the next frame, so each row is judged with a single finger on
        // the screen.
        Frame([&] { Touch(id, c.x, c.y, TouchPhase::Ended); });
        ++id;
    }
}

/// The arrows layout's zones at screen fractions x: what the finger does.
struct ArrowsCase {
    float x;
    float wheel;
    bool brake, gas;
};

// `tap` is passed in because the fixture's Frame is protected: a lambda made inside a test body
// may call it, this free function may not. It must leave no finger behind for the next row.
void ExpectArrows(TouchControlTest* test, const std::function<Drive(float)>& tap,
                  std::initializer_list<ArrowsCase> cases) {
    (void)test;
    for (const ArrowsCase& c : cases) {
        Drive d = tap(c.x);
        EXPECT_EQ(d.wheel, c.wheel) << "x " << c.x;
        EXPECT_EQ(d.brake, c.brake) << "x " << c.x;
        EXPECT_EQ(d.gas, c.gas) << "x " << c.x;
    }
}

TEST_F(TouchControlTest, ArrowsZonesOn16x9_AndMovedTowardsTheCentreOnWiderScreens) {
    long long id = 1;
    auto tap = [&](float x) {
        // Whole pixels, as touches come: x of the screen's width.
        const float px = std::nearbyint(x * float(platform::Screen::width));
        Drive d = Frame([&] { Input::InjectTouch(id, {px, 300}, TouchPhase::Began); });
        Frame([&] { Input::InjectTouch(id, {px, 300}, TouchPhase::Ended); });
        ++id;
        return d;
    };
    Make(C::Arrows);
    // The right arrow owns its left border but the pedals do not: 0.15 is already right, while
    // 0.65 is still empty and 0.85 still brake. 0.651 x 1920 rounds to pixel 1250, just past the
    // border at 1248.
    ExpectArrows(this, tap,
                 {{0.0f, -1, false, false},
                  {0.149f, -1, false, false},
                  {0.15f, 1, false, false},
                  {0.299f, 1, false, false},
                  {0.3f, 0, false, false},
                  {0.65f, 0, false, false},
                  {0.651f, 0, true, false},
                  {0.85f, 0, true, false},
                  {0.851f, 0, false, true},
                  {0.999f, 0, false, true}});

    // The old width over the new one is 1920 / 2560 = 0.75, which leaves a = 1 - 0.75 = 0.25.
    Screen(2560, 1080); // 21:9: a = 1/4 of the way to the centre
    Make(C::Arrows);
    auto& wide = As<TouchControl::Arrows>();
    // Each border moves a quarter of its distance to 0.5: 0.15 + 0.25 x 0.35 = 0.2375, 0.3 + 0.25
    // x 0.2 = 0.35, 0.65 - 0.25 x 0.15 = 0.6125 and 0.85 - 0.25 x 0.35 = 0.7625.
    EXPECT_NEAR(wide.turnLeft, 0.2375f, 1e-4f);
    EXPECT_NEAR(wide.turnRight, 0.35f, 1e-4f);
    EXPECT_NEAR(wide.brake, 0.6125f, 1e-4f);
    EXPECT_NEAR(wide.gas, 0.7625f, 1e-4f);
    // Three of these tell the screens apart: on 16:9, x 0.2 is the right arrow, 0.32 is empty and
    // 0.8 is the brake.
    ExpectArrows(this, tap,
                 {{0.2f, -1, false, false},
                  {0.32f, 1, false, false},
                  {0.4f, 0, false, false},
                  {0.7f, 0, true, false},
                  {0.8f, 0, false, true}});
}

TEST_F(TouchControlTest, TheMouseIsTouchZero) {
    Make(C::Arrows);
    Drive pressed = Frame([] {
        // The move comes before the press so that the touch begins at x 1800, which is 0.9375 of
        // the width and over the gas.
        Input::InjectMouseMove({1800, 200});
        Input::InjectMouseButton(0, true);
    });
    EXPECT_TRUE(pressed.gas);
    Drive dragged = Frame([] { Input::InjectMouseMove({100, 200}); });
    EXPECT_EQ(dragged.wheel, -1);
    EXPECT_FALSE(dragged.gas);
    Frame([] { Input::InjectMouseButton(0, false); });
    Drive released = Frame();
    EXPECT_FALSE(released.gas || released.brake || released.wheel != 0);
}

TEST_F(TouchControlTest, WheelDragOfAQuarterOfFullLock_HalfLeftAndTheGraphicTurned67AndAHalf) {
    Make(C::Wheel, true);
    auto& layout = As<TouchControl::Wheel>();
    ASSERT_NE(layout.model.gameObject, nullptr);
    EXPECT_EQ(layout.model.gameObject->name, "Wheel");
    EXPECT_FALSE(layout.model.gameObject->activeSelf()) << "hidden until a finger holds it";

    Drive held = Frame([] { Input::InjectTouch(1, {600, 500}, TouchPhase::Began); });
    EXPECT_EQ(held.wheel, 0);
    EXPECT_TRUE(layout.model.gameObject->activeSelf());
    const platform::Vector3 start = Main::ScreenToCanvasPosition({600, 500});
    EXPECT_EQ(layout.model.transform->anchoredPosition(), Vector2(start.x, start.y));

    // 1920 / 24 is 80 pixels. Full lock takes 160, a twelfth of the width, so this is half left
    // and the graphic turns 0.5 x 135 = 67.5 degrees. The 20 pixels upwards do not count.
    Drive left = Frame([] { Input::InjectTouch(1, {600 - 1920.0f / 24, 520}, TouchPhase::Moved); });
    EXPECT_NEAR(left.wheel, -0.5f, 1e-5f);
    EXPECT_NEAR(layout.model.transform->localEulerAngles().z, 67.5f, 1e-3f);
    EXPECT_EQ(layout.model.transform->anchoredPosition(), Vector2(start.x, start.y))
        << "shown where it landed";

    // The drag is 320 pixels from the landing point, and 320 / 160 = 2 is cut to 1.
    EXPECT_EQ(Frame([] {
                  Input::InjectTouch(1, {600 + 1920.0f / 6, 500}, TouchPhase::Moved);
              }).wheel,
              1)
        << "twice the full-lock drag is clamped";

    // The pedals, with the wheel held.
    Drive pedals = Frame([] {
        Input::InjectTouch(1, {600 + 1920.0f / 6, 500}, TouchPhase::Stationary);
        // x 1800 is 0.94 of the width, over the gas, and 1400 is 0.73, over the brake. Both pedals
        // can be down at once while finger 1 keeps its lock.
        Input::InjectTouch(2, {1800, 300}, TouchPhase::Began);
        Input::InjectTouch(3, {1400, 300}, TouchPhase::Began);
    });
    EXPECT_TRUE(pedals.gas);
    EXPECT_TRUE(pedals.brake);
    EXPECT_EQ(pedals.wheel, 1);

    Frame([] { Input::InjectTouch(1, {920, 500}, TouchPhase::Ended); });
    Drive released = Frame();
    EXPECT_EQ(released.wheel, 0);
    EXPECT_FALSE(layout.model.gameObject->activeSelf());
    EXPECT_TRUE(released.gas) << "the pedal fingers are still down";
}

// 0.06 is still inside the dead zone. Past it the rows fit four times the tilt, clamped to 1
// either way: 0.2 gives 0.8, and 0.3 would give 1.2.
TEST_F(TouchControlTest, AccelerometerTiltSteersPastTheDeadZone_HalvesArePedals) {
    Make(C::Accelerometer);
    struct Case {
        float tilt, wheel;
    } cases[] = {{0.05f, 0}, {0.06f, 0}, {0.2f, 0.8f}, {-0.2f, -0.8f}, {0.3f, 1}, {-1.0f, -1}};
    for (const Case& c : cases) {
        Drive d = Frame([&] { Input::InjectAcceleration({c.tilt, 0, -1}); });
        EXPECT_FLOAT_EQ(d.wheel, c.wheel) << "tilt " << c.tilt;
    }
    Drive pedals = Frame([] {
        Touch(1, 0.2f, 0.5f, TouchPhase::Began);
        Touch(2, 0.7f, 0.5f, TouchPhase::Began);
    });
    EXPECT_TRUE(pedals.brake);
    EXPECT_TRUE(pedals.gas);
}

TEST_F(TouchControlTest, GraphicsOnlyUnderAHud_ArrowsAndWheelShowTheirPedals) {
    Make(C::Arrows, true);
    ASSERT_NE(As<TouchControl::Arrows>().graphic, nullptr);
    for (const char* part : {"Left", "Right", "Brake", "Gas"})
        EXPECT_NE(As<TouchControl::Arrows>().graphic->transform().Find(part), nullptr) << part;
    EXPECT_TRUE(control->Assistance());

    // Make sets `hud` only when asked for one, so the first scheme's sheet has to be cleared by
    // hand or the second would get its graphics too.
    hud = nullptr;
    Make(C::Wheel);
    EXPECT_EQ(As<TouchControl::Wheel>().graphic, nullptr);
    EXPECT_EQ(As<TouchControl::Wheel>().model.gameObject, nullptr);
    Drive held = Frame([] { Input::InjectTouch(1, {600, 500}, TouchPhase::Began); });
    EXPECT_EQ(held.wheel, 0);
    EXPECT_TRUE(As<TouchControl::Wheel>().model.enabled) << "the shown mark is kept without a graphic";
}

} // namespace
