// Touch pointers: identity across frames, the last frame still handed out, the first frame never
// pressed, several fingers in touch order, and a receiver that is gone.
#include "game/input/TouchController.h"

#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::Input;
using platform::TouchPhase;
using platform::Vector2;

/// What a receiver saw of one pointer in one frame.
struct Seen {
    const Pointer* pointer;
    Vector2 position;
    bool down, pressed, up, clicked;
};

/// Records every pointer it is handed; turns like the garage's car viewer (DeltaX x -140 degrees per
/// pressed pointer).
struct Receiver : platform::Component, IInputController {
    std::vector<Seen> seen;
    float angle = 120;
    void Point(Pointer& p) override {
        seen.push_back({&p, p.Position(), p.IsDown(), p.IsPressed(), p.IsUp(), p.IsClicked()});
        if (p.IsPressed()) angle += p.DeltaX() * -140.0f;
    }
};

class TouchControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        Input::Reset();
        receiver = &platform::GameObject::Create("Viewer").AddComponent<Receiver>();
        controller = std::make_unique<TouchController>(*receiver);
    }
    void TearDown() override {
        controller.reset();
        platform::MainLoop::Reset();
        Input::Reset();
    }

    /// One input frame with `events`, then the controller's update; returns what the receiver saw.
    std::vector<Seen> Frame(const std::function<void()>& events = {}) {
        Input::BeginFrame();
        if (events) events();
        Input::EndFrame(1.0f / 60);
        receiver->seen.clear();
        controller->Update();
        return receiver->seen;
    }

    Receiver* receiver = nullptr;
    std::unique_ptr<TouchController> controller;
};

TEST_F(TouchControllerTest, PointerLivesFromFirstFrameToTheFrameAfterItsTouchEnds) {
    auto began = Frame([] { Input::InjectTouch(1, {100, 100}, TouchPhase::Began); });
    ASSERT_EQ(began.size(), 1u);
    EXPECT_TRUE(began[0].down);
    EXPECT_FALSE(began[0].pressed) << "a finger landing never counts as pressed";

    auto moved = Frame([] { Input::InjectTouch(1, {164, 100}, TouchPhase::Moved); });
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].pointer, began[0].pointer) << "the same pointer, refreshed";
    EXPECT_TRUE(moved[0].pressed);
    EXPECT_EQ(moved[0].position, Vector2(164, 100));

    auto held = Frame(); // a finger that stays is Stationary, still pressed
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(held[0].pressed);

    auto ended = Frame([] { Input::InjectTouch(1, {164, 100}, TouchPhase::Ended); });
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].up);
    EXPECT_TRUE(ended[0].clicked);
    EXPECT_FALSE(ended[0].pressed);

    EXPECT_TRUE(Frame().empty()) << "no touches: the receiver is not called";
    EXPECT_EQ(controller->PointerCount(), 0);
}

TEST_F(TouchControllerTest, TwoFingersAreHandedOutInTouchOrderAndBothTurnTheViewer) {
    Frame([] {
        Input::InjectTouch(1, {100, 300}, TouchPhase::Began);
        Input::InjectTouch(2, {600, 300}, TouchPhase::Began);
    });
    EXPECT_EQ(receiver->angle, 120.0f) << "the landing frame does not turn";

    auto both = Frame([] {
        Input::InjectTouch(1, {164, 300}, TouchPhase::Moved);
        Input::InjectTouch(2, {632, 300}, TouchPhase::Moved);
    });
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].position, Vector2(164, 300));
    EXPECT_EQ(both[1].position, Vector2(632, 300));
    // 96 pixels of a 1280-pixel screen in all: 0.075 x -140 degrees.
    EXPECT_NEAR(receiver->angle, 120.0f - 0.075f * 140.0f, 1e-4f);
}

TEST_F(TouchControllerTest, CancelledTouchEndsLikeALiftedOne) {
    Frame([] { Input::InjectTouch(5, {10, 10}, TouchPhase::Began); });
    auto cancelled = Frame([] { Input::InjectTouch(5, {10, 10}, TouchPhase::Canceled); });
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_TRUE(cancelled[0].up);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(TouchControllerTest, ReceiverThatIsGoneIsNotCalled) {
    platform::Object::DestroyImmediate(&receiver->gameObject());
    Input::BeginFrame();
    Input::InjectTouch(1, {10, 10}, TouchPhase::Began);
    Input::EndFrame(1.0f / 60);
    controller->Update(); // must not touch the freed receiver
    EXPECT_EQ(controller->PointerCount(), 1);
}

TEST(PointerNormalisation, ValuesAreFractionsOfTheScreenWithYUp) {
    platform::Screen::Reset(); // 1280 x 720
    platform::Touch touch;
    touch.position = {320, 540};
    touch.deltaPosition = {128, -72};
    TouchPointer pointer(touch);
    EXPECT_FLOAT_EQ(pointer.X(), 0.25f);
    EXPECT_FLOAT_EQ(pointer.Y(), 0.75f);
    EXPECT_FLOAT_EQ(pointer.DeltaX(), 0.1f);
    EXPECT_FLOAT_EQ(pointer.DeltaY(), -0.1f);
    EXPECT_TRUE(pointer.StartOnLeftHalf());
    touch.position = {640, 0};
    TouchPointer middle(touch);
    EXPECT_TRUE(middle.StartOnRightHalf()) << "the middle belongs to the right half";
    middle.Update(platform::Touch{0, {0, 0}, {}, TouchPhase::Moved, 1});
    EXPECT_FLOAT_EQ(middle.StartX(), 0.5f) << "the start stays where the pointer was made";
}

} // namespace
