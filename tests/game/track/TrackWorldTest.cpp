// The built world in a scene: each direction's gates and signs under its own parent, facing its
// travel; the gates clear of the road; the road the top surface across its whole width (nothing solid
// on it) and a solid barrier on both sides at every point, with no gap.
#include "game/track/TrackWorld.h"

#include "game/track/Gates.h"
#include "platform/app/MainLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/track/TestStretches.h"

#include <gtest/gtest.h>
#include <string>

using platform::GameObject;
using platform::PhysicsWorld;
using platform::Transform;
using platform::Vector3;

namespace {

class BuiltWorld : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        PhysicsWorld::Reset();
        root = &GameObject::Create("Map").transform();
        downhill = &GameObject::Create("Downhill").transform();
        uphill = &GameObject::Create("Uphill").transform();
        world = BuildTrackWorld(section(), *root, *downhill, *uphill);
        PhysicsWorld::Instance().Step(0.014f); // the colliders join the world
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        PhysicsWorld::Reset();
    }
    const TrackSection& section() const { return tracktest::AllStretches()[std::size_t(GetParam())].section; }

    Transform *root = nullptr, *downhill = nullptr, *uphill = nullptr;
    TrackWorld world;
};

std::string Name(const ::testing::TestParamInfo<int>& info) {
    return tracktest::AllStretches()[std::size_t(info.param)].name;
}

bool Under(const Transform& t, const Transform& parent) {
    return t.IsChildOf(parent);
}

} // namespace

TEST_P(BuiltWorld, EachDirectionsObjectsStandUnderItsParentFacingItsTravel) {
    const std::vector<RoadSample>& s = section().samples;
    Transform* parents[2] = {downhill, uphill};
    for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(d == 0 ? "downhill" : "uphill");
        ASSERT_NE(world.startGates[std::size_t(d)], nullptr);
        ASSERT_NE(world.finishGates[std::size_t(d)], nullptr);
        Transform& start = world.startGates[std::size_t(d)]->transform();
        Transform& finish = world.finishGates[std::size_t(d)]->transform();
        EXPECT_TRUE(Under(start, *parents[d]));
        EXPECT_TRUE(Under(finish, *parents[d]));
        // Downhill runs first to last sample, uphill last to first.
        const RoadSample& from = d == 0 ? s.front() : s.back();
        const RoadSample& to = d == 0 ? s.back() : s.front();
        const float sign = d == 0 ? 1.0f : -1.0f;
        EXPECT_LT(Vector3::Distance(start.position(), from.position), 1e-3f);
        EXPECT_LT(Vector3::Distance(finish.position(), to.position), 1e-3f);
        EXPECT_GT(Vector3::Dot(start.forward(), from.Forward() * sign), 0.999f);
        EXPECT_GT(Vector3::Dot(finish.forward(), to.Forward() * sign), 0.999f);
    }
    // Nothing of one direction hangs under the shared root or the other direction.
    int signs[2] = {0, 0};
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < parents[d]->childCount(); ++k) {
            const std::string& name = parents[d]->GetChild(k).gameObject().name;
            EXPECT_TRUE(name.starts_with("Signs") || name == "StartGate" || name == "FinishGate") << name;
            signs[d] += name.starts_with("Signs");
        }
    EXPECT_GT(signs[0], 0);
    EXPECT_GT(signs[1], 0);
    for (int k = 0; k < root->childCount(); ++k) {
        const std::string& name = root->GetChild(k).gameObject().name;
        EXPECT_FALSE(name.starts_with("Signs") || name.ends_with("Gate")) << name;
    }
}

TEST_P(BuiltWorld, GatesLeaveTheRoadAndItsTriggerBoxesFree) {
    for (bool finish : {false, true}) {
        const auto mesh = Gates::Arch(finish);
        for (const Vector3& v : mesh->vertices())
            if (std::fabs(v.x) < Road::halfWidth + 0.3f) {
                EXPECT_GT(v.y, 3.0f) << v.x;
            }
    }
}

TEST_P(BuiltWorld, ChunksAreSeparateRenderersOfBoundedSize) {
    ASSERT_EQ(world.chunkObjects.size(), world.layout.chunks.size());
    for (GameObject* chunk : world.chunkObjects) {
        int renderers = 0;
        for (int k = 0; k < chunk->transform().childCount(); ++k) {
            auto* r = chunk->transform().GetChild(k).gameObject().GetComponent<platform::MeshRenderer>();
            if (!r) continue;
            ++renderers;
            const Vector3 size = r->bounds().size();
            EXPECT_LT(std::max(size.x, size.z), 50 + 2 * (TerrainParams{}.reach + 8)) << chunk->name;
        }
        EXPECT_GE(renderers, 3) << chunk->name; // road, ground and barriers at least
        EXPECT_LE(renderers, 6) << chunk->name;
    }
}

TEST_P(BuiltWorld, RoadIsTheTopSurfaceAndBarriersHoldBothSidesEverywhere) {
    const TrackLine& line = world.layout.line;
    PhysicsWorld& physics = PhysicsWorld::Instance();
    int checked = 0;
    for (int i = line.first; i <= line.last; i += 3) {
        const RoadSample& s = line.samples[std::size_t(i)];
        // From above, every ray across the road and its shoulders lands on the road surface itself (the
        // collider runs in chords between its stations: a few hundredths off the curve).
        for (float o = -RoadLayout::edge + 0.05f; o < RoadLayout::edge; o += 0.5f) {
            const Vector3 surface = line.SurfacePoint(i, o);
            platform::RaycastHit hit;
            ASSERT_TRUE(physics.Raycast(surface + Vector3{0, 6, 0}, Vector3::down, hit, 12)) << i << " " << o;
            EXPECT_NEAR(hit.point.y, surface.y, 0.05f) << "sample " << i << " offset " << o;
            EXPECT_EQ(hit.collider->gameObject().name, "RoadSurface");
        }
        // Across, at wheel, body and roof height: the first thing solid is a barrier behind the
        // shoulder, on both sides.
        for (float h : {0.25f, 0.6f, 1.0f})
            for (int side : {-1, 1}) {
                const Vector3 from = s.position + Vector3{0, h, 0};
                const Vector3 across = s.SurfaceRight() * float(side);
                platform::RaycastHit hit;
                ASSERT_TRUE(physics.Raycast(from, across, hit, 6))
                    << "no barrier at sample " << i << " side " << side;
                EXPECT_EQ(hit.collider->gameObject().name, "BarrierSolid");
                EXPECT_GE(hit.distance, RoadLayout::edge) << "sample " << i;
                EXPECT_LE(hit.distance, RoadLayout::barrier + 0.1f) << "sample " << i;
                ++checked;
            }
    }
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(TrackWorld, BuiltWorld, ::testing::Range(0, int(tracktest::AllStretches().size())),
                         Name);
