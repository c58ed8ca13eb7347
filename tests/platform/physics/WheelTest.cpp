// The wheel collider on a box car over a triangle-mesh ground: ride height, drive, brake and reverse,
// the friction curve's shape, and bit-for-bit repeatable runs.
#include "PhysicsScenes.h"
#include "platform/physics/CollisionEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace platform;
using namespace physicstest;

namespace {

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine();
        FlatGround(40, 2);
    }
    void TearDown() override {
        MainLoop::Reset();
        PhysicsWorld::Reset();
    }
};

TEST(WheelFrictionCurveTest, RisesToTheExtremumThenEasesToTheAsymptoteWithFlatEnds) {
    const WheelFrictionCurve curve{0.4f, 1, 0.8f, 0.5f, 1};
    const float h = 1e-4f;
    EXPECT_EQ(curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.4f), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.8f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5), 0.5f) << "flat beyond the asymptote";
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.4f), 1) << "the sign of the slip does not matter";
    // Zero slope at both points (the curve starts at slope 2.5): one-sided differences vanish like h.
    const auto slope = [&](float s) { return (curve.Evaluate(s + h) - curve.Evaluate(s)) / h; };
    EXPECT_NEAR(slope(0), 2.5f, 0.01f);
    EXPECT_NEAR(slope(0.4f - h), 0, 5e-3f);
    EXPECT_NEAR(slope(0.4f), 0, 5e-3f);
    EXPECT_NEAR(slope(0.8f - h), 0, 5e-3f);
    // Monotonic on each piece.
    for (float s = 0; s < 0.39f; s += 0.01f)
        EXPECT_LT(curve.Evaluate(s), curve.Evaluate(s + 0.01f)) << s;
    for (float s = 0.41f; s < 0.79f; s += 0.01f)
        EXPECT_GT(curve.Evaluate(s), curve.Evaluate(s + 0.01f)) << s;
    WheelFrictionCurve stiff = curve;
    stiff.stiffness = 2.5f;
    for (float s : {0.1f, 0.4f, 0.6f, 1.5f})
        EXPECT_FLOAT_EQ(stiff.Evaluate(s), 2.5f * curve.Evaluate(s)) << s;
}

TEST_F(WheelTest, CarSettlesAtItsRideHeightWithoutCreep) {
    BoxCar car({0, 0.6f, 0});
    RunSteps(214); // 3 s
    const Vector3 settled = car.body->position();
    EXPECT_NEAR(settled.y, BoxCar::RideHeight(), 0.005f);
    for (WheelCollider* w : car.wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 500 * 9.81f / 4, 25.0f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    }
    RunSteps(214);
    EXPECT_LT(Vector3::Distance(car.body->position(), settled), 0.001f) << "no creep";
    EXPECT_LT(std::fabs(car.wheels[0]->rpm()), 0.5f);

    Vector3 position;
    Quaternion rotation;
    car.wheels[0]->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, BoxCar::radius, 0.005f) << "the drawn wheel stands on the ground";
}

TEST_F(WheelTest, EachWheelReadsWhatItsOwnRayReadsThoughACarsWheelsCastTogether) {
    // A held car at the ground's edge (x = 40) with something else under every wheel: a plate on the
    // mesh, a tilted body whose collider sits off its centre (a convex hull), a trigger over the mesh
    // (seen through), and nothing at all. Two cars, so the wheels of one body are grouped apart from the
    // other's.
    StaticBox("Plate", {40.35f, 0.03f, 0.7f}, {0.5f, 0.06f, 0.5f});
    auto& tilted = GameObject::Create("Tilted");
    tilted.transform().SetPosition({39.65f, 0, 0.7f});
    tilted.transform().SetEulerAngles({0, 0, 12});
    tilted.AddComponent<BoxCollider>().center = {0, 0.05f, 0};
    tilted.GetComponent<BoxCollider>()->size = {0.5f, 0.1f, 0.5f};
    tilted.AddComponent<Rigidbody>().isKinematic = true;
    StaticBox("Gate", {39.65f, 0.15f, -0.7f}, {0.5f, 0.1f, 0.5f}, true);
    BoxCar held({40, BoxCar::RideHeight(), 0});
    BoxCar other({-10, BoxCar::RideHeight(), 5});
    for (Rigidbody* body : {held.body, other.body})
        body->constraints = RigidbodyConstraints::FreezeAll;
    RunSteps(2);

    int grounded = 0;
    for (const BoxCar* car : {&held, &other})
        for (WheelCollider* w : car->wheels) {
            SCOPED_TRACE(w->gameObject().name + " of the car at x " +
                         std::to_string(car->body->position().x));
            // The ray a wheel casts on its own: from its centre down the body's up, travel plus radius.
            RaycastHit alone;
            const Vector3 origin = w->transform().TransformPoint(w->center);
            const bool reaches = PhysicsWorld::Instance().Raycast(
                origin, -car->body->transform().up(), alone, w->suspensionDistance + w->radius, car->body);
            WheelHit hit;
            ASSERT_EQ(w->GetGroundHit(hit), reaches);
            if (!reaches) continue;
            ++grounded;
            EXPECT_EQ(hit.collider, alone.collider);
            // Bit for bit: the same objects and triangles, tested the same way.
            EXPECT_EQ(std::memcmp(&hit.point, &alone.point, sizeof(Vector3)), 0);
            EXPECT_EQ(std::memcmp(&hit.normal, &alone.normal, sizeof(Vector3)), 0);
        }
    EXPECT_EQ(grounded, 7) << "one wheel stands over nothing";
    WheelHit plate, hull, throughGate;
    ASSERT_TRUE(held.wheels[1]->GetGroundHit(plate) && held.wheels[0]->GetGroundHit(hull) &&
                held.wheels[2]->GetGroundHit(throughGate));
    EXPECT_EQ(plate.collider->gameObject().name, "Plate");
    EXPECT_EQ(hull.collider->gameObject().name, "Tilted");
    EXPECT_LT(hull.normal.y, 0.99f) << "the tilted top";
    EXPECT_EQ(throughGate.collider->gameObject().name, "Ground") << "triggers are seen through";
}

TEST_F(WheelTest, WheelsPressOnAGroundThatIsABody) {
    // A weightless platform held only by its own frozen rotation: the car's weight on its wheels is all
    // that moves it.
    auto& platform = GameObject::Create("Platform");
    platform.transform().SetPosition({0, 2, 0});
    platform.AddComponent<BoxCollider>().size = {4, 0.2f, 4};
    auto& deck = platform.AddComponent<Rigidbody>();
    deck.mass = 1000;
    deck.useGravity = false;
    deck.constraints = RigidbodyConstraints::FreezeRotation;
    BoxCar car({0, 2.1f + BoxCar::RideHeight(), 0});
    RunSteps(30);
    EXPECT_LT(deck.velocity().y, -0.5f) << "pushed down by about 500 kg over 1000 kg of deck";
    EXPECT_TRUE(car.wheels[0]->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, platform.GetComponent<BoxCollider>());
}

TEST_F(WheelTest, MotorTorqueDrivesForwardAndSteerTurnsRight) {
    BoxCar car({0, 0.4f, -20});
    RunSteps(40);
    for (int i = 0; i < 143; ++i) { // 2 s
        car.wheels[2]->motorTorque = car.wheels[3]->motorTorque = 150;
        RunSteps(1);
    }
    EXPECT_GT(car.forwardSpeed(), 3.0f);
    EXPECT_GT(car.body->position().z, -18.0f);
    EXPECT_NEAR(car.body->position().x, 0, 0.01f) << "straight";
    EXPECT_GT(car.wheels[2]->rpm(), 0);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, 0) << "a driven wheel spins faster than the ground";

    for (int i = 0; i < 70; ++i) {
        car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 15;
        RunSteps(1);
    }
    EXPECT_GT(car.body->position().x, 0.2f) << "positive steer turns towards +X";
    EXPECT_GT(car.body->angularVelocity().y, 0.1f);
}

TEST_F(WheelTest, BrakeLocksTheWheelAtExactlyZeroRpmThenReverseTorqueTurnsItBack) {
    BoxCar car({0, 0.4f, -30});
    RunSteps(40);
    for (int i = 0; i < 143; ++i) {
        for (WheelCollider* w : car.wheels)
            w->motorTorque = 100;
        RunSteps(1);
    }
    ASSERT_GT(car.forwardSpeed(), 3.0f);
    bool locked = false;
    for (int i = 0; i < 400 && car.forwardSpeed() > 0.01f; ++i) {
        for (WheelCollider* w : car.wheels) {
            w->motorTorque = 0;
            w->brakeTorque = 1000;
        }
        RunSteps(1);
        locked = locked || car.wheels[0]->rpm() == 0;
        EXPECT_GE(car.wheels[0]->rpm(), 0) << "a brake never turns the wheel backwards";
    }
    EXPECT_TRUE(locked);
    EXPECT_LT(std::fabs(car.forwardSpeed()), 0.05f) << "stopped";
    EXPECT_EQ(car.wheels[0]->rpm(), 0.0f);
    for (int i = 0; i < 72; ++i) {
        for (WheelCollider* w : car.wheels) {
            w->brakeTorque = 0;
            w->motorTorque = -100;
        }
        RunSteps(1);
    }
    EXPECT_LT(car.wheels[0]->rpm(), 0);
    EXPECT_LT(car.forwardSpeed(), -0.5f);
}

TEST_F(WheelTest, RearSidewaysStiffnessDecidesBetweenGripAndDrift) {
    struct Case {
        float rearStiffness;
        float minSlip, maxSlip; ///< the body's largest slip angle over 1.5 s of steering, degrees
    };
    const Case cases[] = {
        {3.0f, 0, 10},   // all wheels gripping: the car turns with little slip
        {1.5f, 20, 180}, // rear grip halved: the tail steps out
        {0.6f, 45, 180}, // rear grip a fifth: it spins
    };
    for (const Case& c : cases) {
        FreshEngine();
        FlatGround(100, 2);
        BoxCar car({0, 0.4f, -80});
        RunSteps(40);
        car.body->SetVelocity({0, 0, 20});
        float maxSlip = 0;
        for (int i = 0; i < 107; ++i) {
            for (int k = 0; k < 4; ++k) {
                car.wheels[std::size_t(k)]->sidewaysFriction.stiffness = k < 2 ? 3 : c.rearStiffness;
                car.wheels[std::size_t(k)]->steerAngle = k < 2 ? 6 : 0;
            }
            RunSteps(1);
            const Vector3 v = car.body->transform().InverseTransformDirection(car.body->velocity());
            maxSlip = std::max(maxSlip, std::fabs(std::atan2(v.x, std::fabs(v.z))) * 57.29578f);
        }
        EXPECT_GE(maxSlip, c.minSlip) << c.rearStiffness;
        EXPECT_LE(maxSlip, c.maxSlip) << c.rearStiffness;
        EXPECT_GT(car.body->transform().up().y, 0.9f) << c.rearStiffness << ": no roll-over";
    }
}

TEST_F(WheelTest, CombinedGripTakesSidewaysGripFromTyresThatDriveOrBrakeHard) {
    // The car slides sideways at 3 units/s while rolling at 10; what is left of the slide after 0.2 s
    // shows the sideways grip. Spinning or braking tyres keep it only when the grips are independent.
    struct Case {
        float combinedGrip, motorTorque, brakeTorque;
    };
    const auto slideLeft = [this](const Case& c) {
        FreshEngine();
        FlatGround(100, 2);
        BoxCar car({0, 0.4f, -60});
        RunSteps(40);
        car.body->SetVelocity({0, 0, 10});
        RunSteps(20); // the wheels roll at the car's speed
        car.body->SetVelocity(car.body->velocity() + Vector3{3, 0, 0});
        for (int i = 0; i < 14; ++i) {
            for (WheelCollider* w : car.wheels) {
                w->combinedGrip = c.combinedGrip;
                w->motorTorque = c.motorTorque;
                w->brakeTorque = c.brakeTorque;
            }
            RunSteps(1);
        }
        return car.body->velocity().x;
    };
    const float rolling = slideLeft({0, 0, 0});
    EXPECT_NEAR(slideLeft({1, 0, 0}), rolling, 0.05f) << "a free-rolling tyre keeps all its grip";
    EXPECT_NEAR(slideLeft({0, 3000, 0}), rolling, 0.3f) << "independent grips";
    EXPECT_GT(slideLeft({1, 3000, 0}), rolling + 0.5f) << "a spinning tyre slides";
    EXPECT_GT(slideLeft({1, 0, 5000}), rolling + 0.5f) << "a locked tyre slides";
    EXPECT_GT(slideLeft({1, 3000, 0}), slideLeft({0.5f, 3000, 0})) << "the share is graded";
}

TEST_F(WheelTest, WallHitAtSpeedGivesOneEnterAndNoTunnelling) {
    struct Hits : Component, ICollisionHandler {
        int enters = 0;
        void OnCollisionEnter(const Collision& c) override { enters += c.gameObject->name == "Wall"; }
    };
    for (float speed : {30.0f, 250.0f}) { // at 250 units/s one step is longer than the car and the wall
        FreshEngine();
        FlatGround(100, 2);
        StaticBox("Wall", {0, 0.5f, 10}, {30, 2, 0.5f});
        BoxCar car({0, 0.4f, -20});
        auto& hits = car.body->gameObject().AddComponent<Hits>();
        RunSteps(40);
        car.body->SetVelocity({0, 0, speed});
        RunSteps(100);
        EXPECT_EQ(hits.enters, 1) << speed;
        EXPECT_LT(car.body->position().z, 9.0f) << speed;
    }
}

/// A scripted drive: throttle, a bend, a rear brake, over the mesh past a gate and into a wall.
/// With `resetAfterBuilding` the world is reset between building the scene and the first step.
std::vector<float> Drive(bool resetAfterBuilding = false) {
    FreshEngine();
    FlatGround(40, 2);
    StaticBox("Gate", {0, 1, 0}, {10, 2, 0.5f}, true);
    StaticBox("Wall", {0, 1, 25}, {30, 2, 1});
    BoxCar car({0, 0.4f, -30});
    if (resetAfterBuilding) PhysicsWorld::Reset();
    std::vector<float> trace;
    for (int i = 0; i < 900; ++i) {
        for (int k = 0; k < 4; ++k) {
            car.wheels[std::size_t(k)]->motorTorque = k >= 2 ? 300 : 0;
            car.wheels[std::size_t(k)]->steerAngle = k < 2 && i > 300 && i < 400 ? 8 : 0;
            car.wheels[std::size_t(k)]->brakeTorque = k >= 2 && i > 350 && i < 380 ? 400 : 0;
            car.wheels[std::size_t(k)]->sidewaysFriction.stiffness = i > 350 ? 1.5f : 3;
        }
        RunSteps(1);
        const Vector3 p = car.body->position();
        trace.insert(trace.end(), {p.x, p.y, p.z});
    }
    MainLoop::Reset();
    PhysicsWorld::Reset();
    return trace;
}

TEST(WheelDeterminismTest, SameInputsTwiceGiveBitwiseIdenticalPositions) {
    const std::vector<float> first = Drive();
    std::vector<std::unique_ptr<char[]>> junk; // a different heap layout for the second run
    for (int i = 0; i < 100; ++i)
        junk.emplace_back(new char[977 * std::size_t(i + 1)]);
    const std::vector<float> second = Drive();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GT(std::fabs(first[first.size() - 3]), 0.1f) << "the run went somewhere sideways";
    const std::vector<float> reset = Drive(true);
    ASSERT_EQ(first.size(), reset.size());
    EXPECT_EQ(std::memcmp(first.data(), reset.data(), first.size() * sizeof(float)), 0)
        << "a reset world takes the scene over as it was built";
}

} // namespace
