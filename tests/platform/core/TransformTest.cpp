// Transform: world values through a hierarchy, cache invalidation, reparenting and the path lookups.
#include "CoreFixture.h"

using namespace platform;
using namespace coretest;

namespace {
// Compares component by component with an absolute tolerance, because values that passed through
// quaternions and scales pick up rounding and are not bit-exact.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Holds references into objects that GameObject::Create made, so a Rig owns nothing and is valid
// just as long as those objects exist.
struct Rig {
    Transform& parent;
    Transform& child;
    Transform& grandchild;
};

/// parent at (1, 0, 0) turned 90 degrees about Y and scaled 2; child at local (0, 0, 1); grandchild at
/// local (0, 1, 0) of the child.
Rig MakeRig() {
    Transform& p = GameObject::Create("parent").transform();
    Transform& c = GameObject::Create("child", &p).transform();
    Transform& g = GameObject::Create("grandchild", &c).transform();
    p.SetLocalPosition({1, 0, 0});
    p.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    g.SetLocalPosition({0, 1, 0});
    return {p, c, g};
}
} // namespace

using TransformTest = CoreTest;

TEST_F(TransformTest, WorldValuesComposeThroughTheHierarchy) {
    Rig r = MakeRig();
    ExpectNear(r.child.position(), {3, 0, 0}); // (1,0,0) + turned (0,0,1) x 2
    // The grandchild's local (0,1,0) is scaled by 2 and unaffected by a turn about Y, so it adds
    // (0,2,0) to the child's (3,0,0).
    ExpectNear(r.grandchild.position(), {3, 2, 0});
    ExpectNear(r.child.forward(), Vector3::right);
    ExpectNear(r.grandchild.lossyScale(), {2, 2, 2});
    ExpectNear(r.child.eulerAngles(), {0, 90, 0});
    Vector3 p{0.5f, -2, 7};
    ExpectNear(r.grandchild.InverseTransformPoint(r.grandchild.TransformPoint(p)), p);
    ExpectNear(r.grandchild.worldToLocalMatrix().MultiplyPoint3x4(r.grandchild.position()), Vector3::zero);
    // The expected length of 1 shows that directions ignore scale: dividing by the parent's 2
    // would give 0.5.
    ExpectNear(r.child.InverseTransformDirection(Vector3::right), Vector3::forward);
}

TEST_F(TransformTest, MovingAnAncestorRefreshesCachedDescendants) {
    Rig r = MakeRig();
    ExpectNear(r.grandchild.position(), {3, 2, 0}); // cached now
    // The turn and scale still apply, so the child sits at (0,10,0) + (2,0,0) and the grandchild 2
    // above it.
    r.parent.SetPosition({0, 10, 0});
    ExpectNear(r.grandchild.position(), {2, 12, 0});
    // Without the turn the child's offset points along +Z again: (0,10,0) + (0,0,2), plus the
    // grandchild's 2 upwards.
    r.parent.SetRotation(Quaternion::identity);
    ExpectNear(r.grandchild.position(), {0, 12, 2});
    // The offset becomes 1 x 3 x the parent's 2 = 6, so y goes from 12 to 16. The child's own
    // position does not depend on its own scale.
    r.child.SetLocalScale({1, 3, 1});
    ExpectNear(r.grandchild.position(), {0, 16, 2}); // the child's scale stretches the grandchild's offset
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Rig r = MakeRig();
    Transform& loose = GameObject::Create("loose").transform();
    loose.SetPositionAndRotation({5, 5, 5}, Quaternion::Euler(0, 30, 0));
    loose.SetParent(&r.child); // world stays
    ExpectNear(loose.position(), {5, 5, 5});
    EXPECT_TRUE(loose.rotation() == Quaternion::Euler(0, 30, 0));
    // Under a parent of world scale 2 the world scale can stay 1 only if the local scale became
    // 0.5.
    ExpectNear(loose.lossyScale(), Vector3::one);
    // Under the child the local position is (-2.5, 2.5, 1), so this drop visibly moves the object
    // away from (5,5,5).
    loose.SetParent(nullptr, false); // local stays: it becomes the world value
    ExpectNear(loose.position(), loose.localPosition());
    EXPECT_EQ(loose.parent(), nullptr);
    EXPECT_EQ(&loose.root(), &loose);
}

TEST_F(TransformTest, ParentingIntoAnInactiveObjectDeactivates) {
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    Probe& a = Spawn("a");
    // Drops whatever the setup logged, so the comparison below covers the two SetParent calls
    // alone.
    journal.clear();
    a.transform().SetParent(&off.transform());
    EXPECT_FALSE(a.isActiveAndEnabled());
    // The object's own active flag was not touched by the inactive parent, so leaving that parent
    // is enough to enable it again.
    a.transform().SetParent(nullptr);
    EXPECT_TRUE(a.isActiveAndEnabled());
    EXPECT_EQ(journal, (std::vector<std::string>{"0 a.OnDisable", "0 a.OnEnable"}));
}

TEST_F(TransformTest, MotionHelpersUseTheRightAxes) {
    Transform& t = GameObject::Create("t").transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Translate(Vector3::forward); // own forward is world +X
    ExpectNear(t.position(), {1, 0, 0});
    // World space ignores the object's turn, so this step adds (0,0,1) and not another (1,0,0).
    t.Translate(Vector3::forward, Space::World);
    ExpectNear(t.position(), {1, 0, 1});
    // Adds to the existing 90 degrees; 180 about Y turns forward into back.
    t.Rotate(0, 90, 0);
    ExpectNear(t.forward(), Vector3::back);
    // The target minus the position (1,0,1) is (0,0,10), straight along +Z.
    t.LookAt(Vector3(1, 0, 11));
    ExpectNear(t.forward(), Vector3::forward);
    t.SetPosition(Vector3::zero);
    // The offset from the pivot, (0,0,-5), becomes (0,0,5), hence z = 10. The object itself turns
    // by the same 180 degrees.
    t.RotateAround({0, 0, 5}, Vector3::up, 180);
    ExpectNear(t.position(), {0, 0, 10});
    ExpectNear(t.forward(), Vector3::back);
}

TEST_F(TransformTest, FindAndSiblingOrder) {
    Transform& car = GameObject::Create("car").transform();
    Transform& body = GameObject::Create("Body", &car).transform();
    Transform& wheel = GameObject::Create("Wheel FL", &body).transform();
    Transform& second = GameObject::Create("Second", &car).transform();
    EXPECT_EQ(car.Find("Body/Wheel FL"), &wheel);
    EXPECT_EQ(car.Find("Body/Missing"), nullptr);
    EXPECT_EQ(car.Find("Wheel FL"), nullptr); // only direct children at each step
    EXPECT_EQ(second.GetSiblingIndex(), 1);
    // Body slides from index 0 to 1, so the indices stay without gaps.
    second.SetAsFirstSibling();
    EXPECT_EQ(&car.GetChild(0), &second);
    second.SetSiblingIndex(99); // clamped
    EXPECT_EQ(second.GetSiblingIndex(), 1);
    // The wheel is a grandchild of the car: the test looks up the whole chain of parents, not one
    // step.
    EXPECT_TRUE(wheel.IsChildOf(car));
    EXPECT_FALSE(car.IsChildOf(wheel));
}
