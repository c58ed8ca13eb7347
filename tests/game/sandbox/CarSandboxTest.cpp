// The driving sandbox on the real code paths: every catalogue car is assembled and settles on its four
// wheels; the keys and the pad drive it forward, brake, reverse and steer it; R and C (Start and Y) put it
// back at the start or bring the next car; unknown names are errors that list the known ones; the HUD
// follows the car.
#include "game/car/Wheel.h"
#include "game/sandbox/SandboxDriver.h"
#include "game/sandbox/SpeedHud.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/sandbox/CarSandboxFixture.h"

#include <cctype>

namespace sandboxtest {
namespace {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;

// Changes a copy, so the catalogue's own key stays as it is. The casts are needed because toupper
// and tolower are undefined for negative char values.
std::string Cased(const std::string& key, bool upper) {
    std::string out = key;
    for (char& c : out)
        c = char(upper ? std::toupper(static_cast<unsigned char>(c))
                       : std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST_F(CarSandboxFixture, EveryCarIsAssembledAndSettlesOnItsFourWheels) {
    // Without this an empty catalogue would pass, as the loop below would check nothing.
    ASSERT_FALSE(Cars().empty());
    for (std::size_t i = 0; i < Cars().size(); ++i) {
        const CarInfo& info = Cars()[i];
        SCOPED_TRACE(info.key);
        Fresh();
        Open(Cased(info.key, i % 2 == 0)); // keys are taken in any case
        Frames(75);
        const Car& car = TheCar();
        // The key was asked for in upper case for cars 0, 2, 4 and in lower case for 1, 3, 5; what
        // comes back must be the catalogue's spelling, not the request echoed.
        EXPECT_EQ(Sandbox().CurrentInfo().key, info.key);
        EXPECT_TRUE(car.enabled()) << "started as a race starts it";
        for (const Wheel* wheel : car.wheels)
            EXPECT_TRUE(wheel->collider->isGrounded());
        // The full magnitude counts vertical speed too, so a car still bouncing on its suspension
        // fails.
        EXPECT_LT(car.rigidbody->velocity().magnitude(), 0.05f) << "at rest";
        // The y of the up vector is the cosine of the tilt: 0.99 allows about 8 degrees.
        EXPECT_GT(car.transform().up().y, 0.99f) << "upright";
        EXPECT_LT(DistanceFromStart(), 0.2f) << "where it was put down";
        EXPECT_EQ(Sandbox().hud->nameText->text, info.name);
        // Every HUD text, the car's name and the key help included, fits its box on one line.
        for (platform::Text* text : Sandbox().hud->gameObject().GetComponentsInChildren<platform::Text>())
            EXPECT_LE(text->preferredWidth(), text->rectTransform().rect().width + 0.5f)
                << '"' << text->text << '"';
    }
}

TEST_F(CarSandboxFixture, UnknownNamesAndCarsAreErrorsListingTheKnownOnes) {
    const platform::Status car = LoadSandbox("car", "Zebra");
    ASSERT_FALSE(car.ok());
    EXPECT_NE(car.error().find("'Zebra'"), std::string::npos) << car.error();
    for (const CarInfo& info : Cars())
        EXPECT_NE(car.error().find(info.key), std::string::npos) << car.error();

    // "cars" is one letter away from the valid "car", so a near match has to be refused as well as
    // a wholly unknown name.
    for (const char* name : {"cars", "nothing"}) {
        const platform::Status sandbox = LoadSandbox(name);
        ASSERT_FALSE(sandbox.ok()) << name;
        EXPECT_NE(sandbox.error().find("car/drive"), std::string::npos) << sandbox.error();
    }
}

TEST_F(CarSandboxFixture, TheKeysDriveForwardBrakeAndReverse) {
    const struct {
        KeyCode gas, brake;
    } keys[] = {{KeyCode::UpArrow, KeyCode::DownArrow}, {KeyCode::W, KeyCode::S}};
    for (const auto& row : keys) {
        SCOPED_TRACE(platform::KeyCodeName(row.gas));
        Fresh();
        Open();
        Frames(25); // settled
        // Assigning replaces the whole set, so the switch to the brake further down also releases
        // the gas.
        held = {row.gas};
        Frames(100);
        EXPECT_GT(ForwardSpeed(), 3.0f);
        EXPECT_GT(TheCar().transform().position().z, 2.0f) << "forward is +Z at the start";

        held = {row.brake};
        // Kept to two frames so that the car is still rolling forward when the pedal is checked;
        // once it has stopped, the same key means reverse.
        Frames(2);
        EXPECT_TRUE(TheCar().IsBreking()) << "rolling forward, the brake pedal brakes";
        int steps = 0;
        // The counter only goes up while the car is still too fast. Stopping after 40 frames
        // leaves 40; never stopping leaves 201, because the failing comparison increments it once
        // more, and the check below then fails instead of the loop hanging.
        while (ForwardSpeed() > 0.2f && steps++ < 200)
            Frames(1);
        EXPECT_LT(steps, 200) << "stops";
        // The brake key has stay held since before the stop: reversing needs no new press.
        Frames(120);
        EXPECT_LT(ForwardSpeed(), -0.5f) << "at rest, the brake pedal reverses";
        EXPECT_EQ(TheCar().lightsType, CarLight::Type::Reverse);
    }
}

TEST_F(CarSandboxFixture, TheKeysAndTheStickSteerTowardsTheirSide) {
    // Builds a pad injector with the trigger fully pressed as gas. The inner lambda copies x
    // because it is run after this call has returned, when a reference would dangle.
    const auto stick = [](float x) {
        return [x] {
            Input::InjectGamepadAxis(0, int(GamepadAxis::RightTrigger), 1);
            Input::InjectGamepadAxis(0, int(GamepadAxis::LeftX), x);
        };
    };
    const struct {
        const char* name;
        std::set<KeyCode> keys;
        std::function<void()> pad;
        float side; ///< +1 right, -1 left
    } rows[] = {
        {"Right", {KeyCode::UpArrow, KeyCode::RightArrow}, nullptr, 1},
        {"D", {KeyCode::W, KeyCode::D}, nullptr, 1},
        {"Left", {KeyCode::UpArrow, KeyCode::LeftArrow}, nullptr, -1},
        {"A", {KeyCode::W, KeyCode::A}, nullptr, -1},
        {"stick right, right trigger", {}, stick(0.8f), 1},
        {"stick left inside the dead zone", {}, stick(-DriveInput::stickDeadZone * 0.9f), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        Open();
        Frames(25);
        held = row.keys;
        pad = row.pad;
        Frames(120);
        const float x = TheCar().transform().position().x;
        EXPECT_GT(ForwardSpeed(), 2.0f);
        // The dead zone row: a stick at 90% of the threshold must not steer at all, while the
        // speed check above proves that the pad was read and the trigger drove the car.
        if (row.side == 0) {
            EXPECT_LT(std::fabs(Yaw()), 2.0f);
            EXPECT_LT(std::fabs(x), 0.3f);
        } else {
            // Multiplying by the side lets one check serve both directions: a left turn of -20
            // degrees times -1 is 20, which passes, while a turn to the wrong side comes out
            // negative.
            EXPECT_GT(Yaw() * row.side, 15.0f) << "turned " << Yaw();
            EXPECT_GT(x * row.side, 1.0f) << "moved to that side " << x;
        }
    }
}

TEST_F(CarSandboxFixture, ResetPutsTheCarBackAtTheStartAndNextCarBringsTheNextOneInPlace) {
    // One frame with the button down, one with it up, then no injector. The explicit release makes
    // each call a complete press.
    const auto button = [this](GamepadButton b) {
        pad = [b] { Input::InjectGamepadButton(0, int(b), true); };
        Frames(1);
        pad = [b] { Input::InjectGamepadButton(0, int(b), false); };
        Frames(1);
        pad = nullptr;
    };
    const struct {
        const char* name;
        std::function<void()> reset, next;
    } rows[] = {{"keys", [this] { Tap(KeyCode::R); }, [this] { Tap(KeyCode::C); }},
                {"pad", [&] { button(GamepadButton::Start); }, [&] { button(GamepadButton::North); }}};
    // With a single car the last and the first would be the same, and the wrap-around below would
    // prove nothing.
    ASSERT_GE(Cars().size(), 2u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        Open(Cars().back().key);
        Frames(10);
        // Gas and steering together, so that the reset has both a position and a heading to
        // restore.
        held = {KeyCode::UpArrow, KeyCode::RightArrow};
        Frames(90);
        held.clear();
        // Makes sure the car really left, or a reset that did nothing could pass the distance
        // check below.
        ASSERT_GT(DistanceFromStart(), 3.0f);

        // A Ref tests false once its car is destroyed; a plain pointer could not tell.
        const platform::Ref<Car> before = &TheCar();
        row.reset();
        EXPECT_FALSE(before) << "the old car is gone";
        EXPECT_EQ(Sandbox().CurrentInfo().key, Cars().back().key);
        EXPECT_LT(DistanceFromStart(), 0.05f);
        EXPECT_LT(std::fabs(Yaw()), 0.5f);
        const platform::Vector3 v = TheCar().rigidbody->velocity();
        // Only horizontal speed counts, so a new car may still be settling on its suspension.
        EXPECT_LT(std::hypot(v.x, v.z), 0.01f) << "a fresh car, put down at rest";

        // Drives away from the start again; otherwise "in place" and "back at the start" would be
        // the same spot.
        held = {KeyCode::UpArrow};
        Frames(60);
        held.clear();
        // Taken before the switch, as the position is read from the car about to be replaced.
        const platform::Vector3 there = TheCar().transform().position();
        row.next();
        EXPECT_EQ(Sandbox().CurrentInfo().key, Cars().front().key) << "after the last car, the first";
        const platform::Vector3 now = TheCar().transform().position();
        EXPECT_LT(std::hypot(now.x - there.x, now.z - there.z), 0.5f) << "where the last one was";
        EXPECT_EQ(Sandbox().hud->nameText->text, Cars().front().name);
    }
}

TEST_F(CarSandboxFixture, EscapeQuitsTheAppsWay) {
    Open();
    Tap(KeyCode::Escape);
    EXPECT_TRUE(platform::Application::IsQuitRequested());
}

TEST_F(CarSandboxFixture, TheScriptedDriveDriftsWithSmokeAndTheHudFollowsTheCar) {
    Open({}, "car/drive");
    bool drifted = false, smoked = false;
    for (int frame = 0; frame < 450; ++frame) {
        Frames(1);
        const Car& car = TheCar();
        const SpeedHud& hud = *Sandbox().hud;
        // ASSERT stops at the first frame that differs rather than reporting hundreds of them.
        // Both HUD checks come before the drift test below, so they cover frames without a drift
        // too.
        ASSERT_EQ(hud.speedText->text, std::to_string(SpeedHud::ShownSpeed(car.Speed()))) << frame;
        ASSERT_EQ(hud.driftChip->activeSelf(), car.IsDrifting()) << frame;
        if (!car.IsDrifting()) continue;
        drifted = true;
        for (std::size_t k : {2u, 3u}) {
            const Wheel& back = *car.wheels[k];
            // Smoke and trail must be on together, on the same wheel in the same frame; one such
            // moment is enough for the whole drive.
            smoked = smoked || (back.Smoke() && back.Smoke()->isPlaying() && back.Trail()->emitting);
        }
    }
    EXPECT_TRUE(drifted) << "braking into the bend above speed 30 starts a drift";
    EXPECT_TRUE(smoked) << "the back wheels smoke and leave marks while drifting";
}

TEST_F(CarSandboxFixture, TheScriptedDriveKeepsEveryCarOnTheRoadRoundTheLoop) {
    // The game's road is 4 units wide: all four tyres stay on it, through the drift into the first bend,
    // the bends, the chicane, beside the slalom's cones and through the hairpin, a lap and more.
    for (const CarInfo& info : Cars()) {
        SCOPED_TRACE(info.key);
        Fresh();
        Open(info.key, "car/drive");
        const RoadLoop& road = Sandbox().ground.road;
        // How far off the centre line a point is, searched every 0.05 units near `along`, the car's
        // progress round the loop (it moves well under a unit a frame).
        float along = TheCar().transform().position().z - road.At(0).position.z;
        // Height is ignored. Searching only near `along` keeps another stretch of the loop from
        // being taken as nearest. When `nearest` points at `along`, the upper end moves during the
        // search: from 10, with the car at 10.4, it starts at 8, where the end drops to 11, then
        // climbs with each closer sample to about 13.4.
        const auto off = [&](const platform::Vector3& p, float* nearest = nullptr) {
            float best = 1e30f;
            for (float s = along - 2; s <= along + 3; s += 0.05f) {
                const platform::Vector3 d = road.At(s).position - p;
                const float distance = std::hypot(d.x, d.z);
                if (distance < best) {
                    best = distance;
                    if (nearest) *nearest = s;
                }
            }
            return best;
        };
        const float start = along;
        float worst = 0;
        int worstFrame = 0;
        for (int frame = 0; frame < 3600; ++frame) {
            Frames(1);
            const Car& car = TheCar();
            // Called for its side effect and before the wheels: it moves `along` to the car's new
            // place, which the tyre searches are centred on. Those pass no pointer, so a tyre
            // never shifts the progress.
            off(car.transform().position(), &along);
            for (const Wheel* wheel : car.wheels) {
                platform::Vector3 at;
                platform::Quaternion turned;
                wheel->collider->GetWorldPose(at, turned);
                if (const float d = off(at); d > worst) worst = d, worstFrame = frame;
            }
        }
        EXPECT_LE(worst, RoadLoop::halfWidth)
            << "a tyre " << worst << " off the centre line at frame " << worstFrame;
        // `along` is not wrapped at the end of the loop, so a difference above the length means a
        // full lap.
        EXPECT_GT(along - start, road.Length()) << "round the loop";
        EXPECT_EQ(Sandbox().CurrentInfo().key, info.key);
    }
}

TEST(SpeedHudTest, SpeedIsShownRoundedHalvesToEven) {
    // The halves are exact in binary, so they are true ties. Rounding halves up would give 1, 3
    // and 181 for 0.5, 2.5 and 180.5; 1.5 gives 2 either way.
    const struct {
        float speed;
        int shown;
    } rows[] = {{0, 0}, {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {99.49f, 99}, {180.5f, 180}};
    for (const auto& row : rows)
        EXPECT_EQ(SpeedHud::ShownSpeed(row.speed), row.shown) << row.speed;
}

} // namespace
} // namespace sandboxtest
