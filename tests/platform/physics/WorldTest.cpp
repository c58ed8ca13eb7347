// The physics world on real Bullet: bodies at rest, triggers and contacts with their order, ray queries,
// teleports, the mesh seam fix.
#include "PhysicsScenes.h"
#include "platform/physics/CollisionEvents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;
using namespace physicstest;

namespace {

/// Writes every trigger and contact callback its object gets as "<kind> <other's name>".
struct Recorder : Component, ITriggerHandler, ICollisionHandler {
    // Kept in arrival order, so `front()` is the first callback heard and `back()` the latest; the
    // tests below read order from it as well as counts.
    std::vector<std::string> log;
    // Copies of each enter's data, so a test can look at impulse, velocity and contact points
    // after the steps have run.
    std::vector<Collision> enters;
    void OnTriggerEnter(Collider& c) override { log.push_back("TriggerEnter " + c.gameObject().name); }
    void OnTriggerStay(Collider& c) override { log.push_back("TriggerStay " + c.gameObject().name); }
    void OnTriggerExit(Collider& c) override { log.push_back("TriggerExit " + c.gameObject().name); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter " + c.gameObject->name);
        enters.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override {
        log.push_back("CollisionStay " + c.gameObject->name);
    }
    void OnCollisionExit(const Collision& c) override {
        log.push_back("CollisionExit " + c.gameObject->name);
    }
    // Counts entries equal to the whole line, so both the kind and the other object's name must
    // match exactly.
    long Count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
};

/// A 1-unit cube body at `position`.
Rigidbody& Cube(const std::string& name, const Vector3& position, float mass = 1) {
    auto& object = GameObject::Create(name);
    object.transform().SetPosition(position);
    // The collider keeps its default size, which the resting height of 0.5 in the tests below
    // depends on.
    object.AddComponent<BoxCollider>();
    auto& body = object.AddComponent<Rigidbody>();
    body.mass = mass;
    return body;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { FreshEngine(); }
    // Runs even when an ASSERT ends a test early, so objects and world do not carry over into the
    // next test.
    void TearDown() override {
        MainLoop::Reset();
        PhysicsWorld::Reset();
    }
};

TEST_F(WorldTest, BoxFallsAndRestsOnBoxFloor) {
    // Centred at y = -0.5 and 1 high, so its top is at y = 0 and a resting 1-unit cube has its
    // centre at 0.5. The other tests with a floor use the same placement.
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& cube = Cube("Cube", {0, 3, 0});
    // 50 steps are 0.7 s, a free fall of about 2.4 units: the cube should be near y = 0.6, well
    // below the limit of 2.
    RunSteps(50);
    EXPECT_LT(cube.position().y, 2.0f) << "falls under gravity";
    RunSteps(250);
    EXPECT_NEAR(cube.position().y, 0.5f, 0.02f);
    EXPECT_LT(cube.velocity().magnitude(), 0.01f);
    EXPECT_NEAR(cube.position().x, 0, 1e-3f);
    EXPECT_NEAR(cube.position().z, 0, 1e-3f);
}

TEST_F(WorldTest, TriggerReportsEnterOnceThenStayThenExitToBothSides) {
    auto& gate = StaticBox("Gate", {0, 0, 0}, {1, 4, 4}, true);
    auto& gateLog = gate.gameObject().AddComponent<Recorder>();
    Rigidbody& cube = Cube("Cube", {-3, 0, 0});
    cube.useGravity = false;
    auto& cubeLog = cube.gameObject().AddComponent<Recorder>();
    cube.SetVelocity({5, 0, 0}); // crosses the 1-unit gate (and its own 1 unit) in 0.4 s
    // 150 steps are 2.1 s, in which the cube travels about 10.5 units, from x = -3 to 7.5. It is
    // well clear of the gate by then, so the exit has been sent.
    RunSteps(150);

    EXPECT_EQ(gateLog.Count("TriggerEnter Cube"), 1);
    EXPECT_EQ(gateLog.Count("TriggerExit Cube"), 1);
    // The shapes overlap while the cube's centre is between x = -1 and 1. At 5 · 0.014 = 0.07
    // units a step that is about 28 steps, so 20 leaves room for the enter and the edges.
    EXPECT_GE(gateLog.Count("TriggerStay Cube"), 20);
    // `front()` and `back()` on an empty vector are undefined, so the test must stop here if
    // nothing was logged.
    ASSERT_FALSE(gateLog.log.empty());
    EXPECT_EQ(gateLog.log.front(), "TriggerEnter Cube");
    EXPECT_EQ(gateLog.log.back(), "TriggerExit Cube");
    EXPECT_EQ(cubeLog.Count("TriggerEnter Gate"), 1);
    EXPECT_EQ(cubeLog.Count("TriggerExit Gate"), 1);
    EXPECT_EQ(cubeLog.Count("CollisionEnter Gate"), 0) << "a trigger never touches";
    EXPECT_NEAR(cube.velocity().x, 5, 1e-4f) << "a trigger never pushes";
}

TEST_F(WorldTest, WallHitGivesOneEnterWithImpulseAwayFromTheWall) {
    // The near face is at x = 4.5, so the cube touches it when its centre reaches x = 4, after
    // about 24 steps at 12 units/s.
    StaticBox("Wall", {5, 0, 0}, {1, 4, 4});
    Rigidbody& cube = Cube("Cube", {0, 0, 0}, 10);
    cube.useGravity = false;
    auto& log = cube.gameObject().AddComponent<Recorder>();
    cube.SetVelocity({12, 0, 0});
    RunSteps(100);

    // An ASSERT because `enters.front()` below needs an entry; each logged enter also adds one to
    // `enters`.
    ASSERT_EQ(log.Count("CollisionEnter Wall"), 1);
    const Collision& hit = log.enters.front();
    // Stopping 10 kg at 12 units/s takes 120 N·s, so this limit mainly checks the sign and that
    // the impulse is not near zero.
    EXPECT_LT(hit.impulse.x, -10.0f) << "pushed back, in N·s";
    EXPECT_NEAR(hit.relativeVelocity.x, -12, 1e-3f)
        << "the wall's velocity minus the cube's, at the step's start";
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.normal.x, -1, 1e-3f) << "from the wall towards the cube";
        EXPECT_NEAR(p.point.x, 4.5f, 0.02f) << "on the wall's face";
    }
    EXPECT_LT(cube.position().x, 4.0f) << "no tunnelling";
}

TEST_F(WorldTest, ContactsAreSentInPairIdOrderWithExitWhenApart) {
    // Three cubes dropped on one floor: the floor hears them in the order they were made, every step.
    auto& floor = StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& log = floor.gameObject().AddComponent<Recorder>();
    // The names are deliberately out of alphabetical order: sorting by name would give A, B, C and
    // fail the comparison below.
    Cube("C", {4, 0.6f, 0});
    Cube("A", {0, 0.6f, 0});
    Rigidbody& b = Cube("B", {-4, 0.6f, 0});
    RunSteps(60);
    // With all three cubes resting, each step adds one stay per cube, so the last three entries
    // are exactly the final step's messages.
    std::vector<std::string> stays(log.log.end() - 3, log.log.end());
    EXPECT_EQ(stays, (std::vector<std::string>{"CollisionStay C", "CollisionStay A", "CollisionStay B"}));
    EXPECT_EQ(log.Count("CollisionEnter A"), 1);

    b.transform().SetPosition({-4, 5, 0}); // lifted by the game: a teleport
    RunSteps(1);
    EXPECT_EQ(log.log.back(), "CollisionExit B");
    // One step of gravity moves the cube only about 0.002 units, so the teleported height must
    // survive the step nearly unchanged.
    EXPECT_NEAR(b.position().y, 5, 0.01f);
}

TEST_F(WorldTest, DestroyedBodyLeavesItsPairsQuietlyAndReenabledBodyStartsAtRest) {
    auto& floor = StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& log = floor.gameObject().AddComponent<Recorder>();
    Rigidbody& doomed = Cube("Doomed", {0, 0.6f, 0});
    Rigidbody& sleeper = Cube("Sleeper", {5, 0.6f, 0});
    RunSteps(20);
    ASSERT_EQ(log.Count("CollisionEnter Doomed"), 1);
    Object::Destroy(&doomed.gameObject());
    sleeper.gameObject().SetActive(false);
    RunSteps(20);
    // The count is taken 20 steps after the destruction, so any stay sent before the body is gone
    // does not matter; from here on the number must not change.
    const long heard = log.Count("CollisionStay Doomed");
    RunSteps(20);
    EXPECT_EQ(log.Count("CollisionStay Doomed"), heard) << "nothing more once it is gone";
    EXPECT_EQ(log.Count("CollisionExit Doomed"), 0);
    RaycastHit hit;
    // The ray goes down through the spot where Doomed rested; a shape left behind would be hit at
    // about y = 1, before the floor.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, &floor) << "its shape left the world";

    // Moved while inactive: the body has to take up the new position when it is enabled again, not
    // the one it had when it was switched off.
    sleeper.transform().SetPosition({5, 5, 0});
    sleeper.gameObject().SetActive(true);
    RunSteps(1);
    EXPECT_NEAR(sleeper.position().y, 5, 0.01f);
    // One step of gravity from rest gives 9.81 · 0.014 = 0.14 units/s, so 0.2 admits that step but
    // little speed left from before.
    EXPECT_LT(std::fabs(sleeper.velocity().y), 0.2f);
    RunSteps(200);
    EXPECT_NEAR(sleeper.position().y, 0.5f, 0.02f);
}

TEST_F(WorldTest, RaycastFindsTheFirstSolidColliderPastTriggersAndTheIgnoredBody) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    StaticBox("Gate", {0, 2, 0}, {4, 1, 4}, true);
    Rigidbody& cube = Cube("Cube", {0, 5, 0});
    // Without gravity the cube stays at y = 5 with its top at 5.5, which fixes the ray distances
    // below.
    cube.useGravity = false;
    RunSteps(1);

    RaycastHit hit;
    // The direction has length 2, yet the expected distance is 10 - 5.5 = 4.5 world units:
    // distances do not scale with the direction's length.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -2, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Cube");
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    // With the cube ignored, the ray must also pass the gate, which fills y = 1.5 to 2.5, before
    // it meets the floor.
    ASSERT_TRUE(PhysicsWorld::Instance().Raycast({0, 10, 0}, Vector3::down, hit, 100, &cube));
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down, hit, 4.0f)) << "too short to reach the cube";
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::zero, hit)) << "no direction, no hit";
}

TEST_F(WorldTest, RaysMeetLongTurnedBoxesExactly) {
    // A 4 km ground strip, and a ramp turned 20 degrees about x: a wheel reads them to the millimetre
    // anywhere along them, from above, from the side, and not from inside.
    StaticBox("Strip", {0, -0.5f, 0}, {400, 1, 4000});
    auto& ramp = StaticBox("Ramp", {0, 5, 3000}, {10, 1, 40});
    ramp.transform().SetEulerAngles({-20, 0, 0});
    RunSteps(1);
    RaycastHit hit;
    // The strip runs from z = -2000 to 2000, so these points cover its middle and nearly both
    // ends. Each ray starts 0.37 above the top and is 0.5 long, reaching only 0.13 past it.
    for (float z : {-1900.0f, -730.5f, 0.0f, 1234.25f, 1999.0f}) {
        ASSERT_TRUE(Physics::Raycast({3.7f, 0.37f, z}, Vector3::down, hit, 0.5f)) << z;
        EXPECT_NEAR(hit.point.y, 0, 1e-4f) << z;
        EXPECT_NEAR(hit.distance, 0.37f, 1e-4f) << z;
        EXPECT_NEAR(hit.normal.y, 1, 1e-5f) << z;
    }
    // Comes from outside at mid-depth towards the strip's side face at x = 200, whose normal
    // points to +X.
    ASSERT_TRUE(Physics::Raycast({250, -0.25f, 100}, Vector3::left, hit));
    EXPECT_NEAR(hit.point.x, 200, 1e-3f);
    EXPECT_NEAR(hit.normal.x, 1, 1e-5f);
    // The ray starts at the strip's centre and ends at y = -0.9, above the underside at -1, so it
    // crosses no face; a hit could only come from counting the inside as solid.
    EXPECT_FALSE(Physics::Raycast({0, -0.5f, 10}, Vector3::down, hit, 0.4f)) << "a ray from inside misses";

    ASSERT_TRUE(Physics::Raycast({0, 20, 3000}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, &ramp);
    // The vertical line through the ramp's centre crosses its half thickness of 0.5 at 20 degrees,
    // which takes 0.5 / cos 20° = 0.532 units, so the top is at about 5.532.
    const float top = 5 + 0.5f / std::cos(20 * 3.14159265f / 180);
    EXPECT_NEAR(hit.point.y, top, 1e-3f);
    EXPECT_NEAR(hit.normal.y, std::cos(20 * 3.14159265f / 180), 1e-4f);
    EXPECT_LT(hit.normal.z, -0.3f) << "its nose up, the ramp's top faces back";
}

TEST_F(WorldTest, ConstraintsFreezeAxesAndDragSlows) {
    StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody& frozen = Cube("Frozen", {0, 3, 0});
    // Gravity stays on for this cube, so only the Y constraint keeps it at 3, while X stays free
    // to move.
    frozen.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    frozen.SetVelocity({1, 0, 0});
    frozen.SetAngularVelocity({0, 2, 0});
    Rigidbody& dragged = Cube("Dragged", {10, 3, 0});
    dragged.useGravity = false;
    dragged.drag = 1;
    dragged.SetVelocity({0, 0, 10});
    RunSteps(50);
    EXPECT_NEAR(frozen.position().y, 3, 1e-4f);
    EXPECT_NEAR(frozen.position().x, 50 * step, 1e-3f);
    // Compared exactly: the angular velocity set above must not turn the body even by a rounding
    // error.
    EXPECT_EQ(frozen.rotation(), Quaternion::identity);
    // v *= (1 - drag·dt) each step.
    EXPECT_NEAR(dragged.velocity().z, 10 * std::pow(1 - step, 50.0f), 1e-3f);
}

TEST_F(WorldTest, BodyIsBuiltWhicheverComesFirstAndFollowsItsCentreOfMass) {
    StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // The body before its collider.
    auto& early = GameObject::Create("Early");
    early.transform().SetPosition({-5, 2, 0});
    Rigidbody& earlyBody = early.AddComponent<Rigidbody>();
    early.AddComponent<BoxCollider>();
    // A static box that becomes a body after it has been stepped.
    BoxCollider& late = StaticBox("Late", {5, 2, 0}, {1, 1, 1});
    RunSteps(10);
    EXPECT_EQ(late.transform().position().y, 2.0f);
    Rigidbody& lateBody = late.gameObject().AddComponent<Rigidbody>();
    RunSteps(200);
    EXPECT_NEAR(earlyBody.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(lateBody.position().y, 0.5f, 0.02f);

    // A push through the centre of mass moves without turning; the same push beside it turns too.
    lateBody.SetCenterOfMass({0.5f, 0, 0});
    earlyBody.useGravity = lateBody.useGravity = false;
    // Both bodies are lifted clear of the floor, so with gravity off the pushes are not disturbed
    // by contact.
    earlyBody.transform().SetPosition({-5, 10, 0});
    lateBody.transform().SetPosition({5, 10, 0});
    RunSteps(1);
    EXPECT_NEAR(lateBody.worldCenterOfMass().x, 5.5f, 1e-4f);
    earlyBody.AddForce({0, 0, 10}, ForceMode::Impulse);
    lateBody.AddForceAtPosition({0, 0, 10}, lateBody.worldCenterOfMass(), ForceMode::Impulse);
    RunSteps(1);
    EXPECT_NEAR(earlyBody.velocity().z, 10, 1e-3f);
    EXPECT_NEAR(lateBody.velocity().z, 10, 1e-3f);
    EXPECT_LT(lateBody.angularVelocity().magnitude(), 1e-4f);
    // `position()` lies 0.5 units beside the centre of mass, so the same 10 N·s now has a lever
    // arm and adds an angular impulse of 5 about y.
    lateBody.AddForceAtPosition({0, 0, 10}, lateBody.position(), ForceMode::Impulse);
    RunSteps(1);
    EXPECT_GT(std::fabs(lateBody.angularVelocity().y), 0.5f) << "pushed off its centre of mass";
}

TEST_F(WorldTest, BoxSlidingAcrossMeshSeamsIsNotThrownUp) {
    // 2-unit squares split along diagonals: at 30 units/s the cube crosses dozens of seams and square
    // edges. Without the internal-edge fix it is thrown up at about 7 units/s and tumbles.
    FlatGround(60, 2);
    Rigidbody& box = Cube("Box", {0, 0.5f, -50}, 500);
    // The box rests for 20 steps before it gets its speed, and must still be simulated when it
    // does.
    box.neverSleeps = true;
    RunSteps(20);
    // A slanted path, 13.5 units/s in x and 27 in z, crosses square edges of both directions as
    // well as diagonals. In 1.4 s it covers at most about 38 units in z, so the box stays on the
    // ground, which ends at z = 60.
    box.SetVelocity(Vector3(0.45f, 0, 0.9f) * 30);
    float maxUp = 0, maxSpin = 0;
    // Peaks are taken after every step, because a kick at one seam could have died away before the
    // last step.
    for (int i = 0; i < 100; ++i) {
        RunSteps(1);
        maxUp = std::max(maxUp, box.velocity().y);
        maxSpin = std::max(maxSpin, box.angularVelocity().magnitude());
    }
    EXPECT_LT(maxUp, 0.5f);
    EXPECT_LT(maxSpin, 1.5f);
    EXPECT_NEAR(box.position().y, 0.5f, 0.03f);
}

} // namespace
