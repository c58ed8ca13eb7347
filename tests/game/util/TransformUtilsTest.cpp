// TransformUtils: one world coordinate of a child under a turned parent, and clearing a parent's children.
#include "game/util/TransformUtils.h"

#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>
#include <vector>

using platform::GameObject;
using platform::Vector3;

namespace {

// Builds small parent and child trees and checks world positions and the lifetime of objects
// through TransformUtils. The main loop is reset around each test because created objects belong
// to a scene that outlives the test body. Destruction takes a frame to complete, so the last test
// must run one before it looks for the result.
class TransformUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::MainLoop::Reset(); }
    void TearDown() override { platform::MainLoop::Reset(); }
};

void ExpectNear(const Vector3& got, const Vector3& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

} // namespace

TEST_F(TransformUtilsTest, SetAxisChangesOneWorldCoordinateOnly) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetEulerAngles({0, 90, 0}); // local +Z now points along world +X
    GameObject& child = GameObject::Create("child", &parent.transform());
    // One unit along the parent's turned Z lands on world X: (1 + 1, 2, 3).
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {2, 2, 3});

    // With the parent turned by 90 degrees, world Z runs along the child's local X. Writing 7 into
    // the local Z would move the child along world X instead.
    MyUtils::TransformUtils::SetAxis(child.transform(), MyUtils::Transform::Axis::Z, 7);
    ExpectNear(child.transform().position(), {2, 2, 7});
    MyUtils::TransformUtils::SetAxis(child.transform(), MyUtils::Transform::Axis::X, -4);
    ExpectNear(child.transform().position(), {-4, 2, 7});
}

TEST_F(TransformUtilsTest, DestroyAllChildrenDetachesAtOnceAndDestroysAtTheEndOfTheFrame) {
    GameObject& parent = GameObject::Create("parent");
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when a
    // plain pointer would dangle.
    std::vector<platform::Ref<GameObject>> children;
    for (const char* name : {"a", "b", "c"})
        children.emplace_back(GameObject::Create(name, &parent.transform()));
    // Gives one child a child of its own, so the clearing also meets a nested object.
    GameObject::Create("grandchild", &children[1]->transform());

    MyUtils::TransformUtils::DestroyAllChildren(parent.transform());
    EXPECT_EQ(parent.transform().childCount(), 0);
    for (const auto& child : children)
        EXPECT_TRUE(child) << "still there until the frame ends";

    platform::MainLoop::RunFrame();
    for (const auto& child : children)
        EXPECT_FALSE(child);
    EXPECT_EQ(parent.transform().childCount(), 0);
}
