// The countdown: three words of 50 physics steps each, "Set" 50 steps before "Go", the camera's two
// viewpoints around the car, and the window gone one word after "Go".
#include "game/race/Countdown.h"

#include "game/catalogue/CarInfo.h"
#include "game/core/Info.h"
#include "game/ui/WindowsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "tests/game/ui/UiFixture.h"

#include <cmath>
#include <memory>

namespace {

using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

/// How far apart two rotations are (0 when the same).
float Apart(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them. Its
    // absolute value is taken because q and -q are the same rotation. The limit of 1e-5 used below
    // allows about half a degree.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return 1 - std::abs(dot);
}

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class CountdownTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Info::Reset();
        // The tests count physics steps, not seconds, so this scale changes none of their expected
        // numbers.
        platform::Time::timeScale = 0.7f;
        GameObject& canvas = Ui("Canvas");
        stack = std::make_unique<WindowsController>(canvas, canvas.transform(), nullptr, true);
        rig = &GameObject::Create("Rig").transform();
        car = &GameObject::Create("Car").transform();
        // The quarter turn makes the car's axes differ from the world's: its forward is world +x
        // and its right is world -z. An offset applied without the car's rotation would therefore
        // miss the expected places.
        car->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    }
    void TearDown() override {
        // The window stack goes before the base fixture takes the UI down, the reverse of SetUp.
        // Info is static and outlives a test, so it is reset on both sides.
        stack.reset();
        Info::Reset();
        UiFixture::TearDown();
    }

    /// Runs frames until `steps` more physics steps have run.
    void Steps(std::int64_t steps) {
        // The target is a step count, not a number of frames, because the callers need exact step
        // boundaries such as 49 and then 50.
        const std::int64_t until = platform::Time::fixedStepCount() + steps;
        while (platform::Time::fixedStepCount() < until)
            Frames(1);
    }

    std::unique_ptr<WindowsController> stack;
    platform::Transform* rig = nullptr;
    platform::Transform* car = nullptr;
};

TEST_F(CountdownTest, EachWordStaysFiftyStepsAndSetComesFiftyStepsBeforeGo) {
    // -1 means the action has not run yet.
    std::int64_t setAt = -1, goAt = -1;
    const std::int64_t begun = platform::Time::fixedStepCount();
    platform::Ref<Countdown> countdown = &Countdown::Begin(
        *stack, *rig, *car, [&] { setAt = platform::Time::fixedStepCount(); },
        [&] { goAt = platform::Time::fixedStepCount(); });
    EXPECT_EQ(countdown->Word(), "Ready");
    EXPECT_EQ(stack->LastWindow(), countdown.get());
    // Ready: the camera before the car's left front, turned back towards it.
    ExpectNear(rig->position(), Vector3(1 + 1.69f, 2 + 0.77f, 3 + 0.78f));
    // 240 is the car's 90 degrees plus the viewpoint's own 150. For "Set" the sum is 90 + 218.5 =
    // 308.5.
    EXPECT_LT(Apart(rig->rotation(), Quaternion::Euler(15, 240, 0)), 1e-5f);

    // Stops one step short of the change, so the next single step pins the boundary at exactly 50.
    Steps(Countdown::stepsPerWord - 1);
    EXPECT_EQ(countdown->Word(), "Ready");
    EXPECT_EQ(setAt, -1);
    Steps(1);
    EXPECT_EQ(countdown->Word(), "Set");
    EXPECT_EQ(setAt - begun, Countdown::stepsPerWord);
    ExpectNear(rig->position(), Vector3(1 + 1.36f, 2 + 0.37f, 3 - 0.73f));
    EXPECT_LT(Apart(rig->rotation(), Quaternion::Euler(0, 308.5f, 0)), 1e-5f);

    const Vector3 setPlace = rig->position();
    Steps(Countdown::stepsPerWord);
    EXPECT_EQ(countdown->Word(), "Go");
    EXPECT_EQ(goAt - setAt, Countdown::stepsPerWord);
    ExpectNear(rig->position(), setPlace); // the camera stays for "Go"

    // This reaches step 149, with the window still up. Step 150 ends "Go", and one more frame is
    // allowed before the window must be gone.
    Steps(Countdown::stepsPerWord - 1);
    EXPECT_EQ(stack->LastWindow(), countdown.get()) << "Go stays its whole second";
    Steps(1);
    Frames(1);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_FALSE(countdown) << "the window is destroyed";
    // A second run of the action would have overwritten goAt with a later step, so it must still
    // be 100 at the end.
    EXPECT_EQ(goAt - begun, 2 * Countdown::stepsPerWord) << "each action ran once";
}

TEST_F(CountdownTest, ViewpointScalesWithTheSelectedCarsSize) {
    const Countdown::Camera camera{{0.5f, 1, -2}, {10, 20, 30}};
    car->SetPositionAndRotation({0, 0, 0}, Quaternion::identity);
    camera.Set(*rig, *car);
    ExpectNear(rig->position(), Vector3(0.5f, 1, -2)); // no car chosen: 1
    CarInfo big;
    big.cameraDistanceMultiplier = 1.5f;
    // The multiplier scales the offset and leaves the angles alone: (0.5, 1, -2) times 1.5 is
    // (0.75, 1.5, -3).
    Info::carInfo = &big;
    camera.Set(*rig, *car);
    ExpectNear(rig->position(), Vector3(0.75f, 1.5f, -3));
    EXPECT_LT(Apart(rig->rotation(), Quaternion::Euler(10, 20, 30)), 1e-5f);
    // The offset follows the car's axes and the rotation adds to the car's Euler angles.
    car->SetPositionAndRotation({5, 0, 5}, Quaternion::Euler(0, 180, 0));
    // A size passed in replaces the selected car's 1.5 and is not multiplied with it. The offset
    // becomes (1, 2, -4), the half turn makes it (-1, 2, 4), and the car's place gives (4, 2, 9).
    camera.Set(*rig, *car, 2);
    ExpectNear(rig->position(), Vector3(5 - 1, 2, 5 + 4));
    EXPECT_LT(Apart(rig->rotation(), Quaternion::Euler(10, 200, 30)), 1e-5f);
}

TEST_F(CountdownTest, SoundsOfTheWords) {
    EXPECT_STREQ(Countdown::SoundKey(0), "countdown-ready");
    // "Set" shares the sound of "Ready"; the index is the word's place in the countdown.
    EXPECT_STREQ(Countdown::SoundKey(1), "countdown-ready");
    EXPECT_STREQ(Countdown::SoundKey(2), "countdown-go");
}

} // namespace
