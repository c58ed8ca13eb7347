// A catalogue car on the real physics driven flat out into the guard rail of a built stretch, at a
// shallow and a steep angle, on both sides: it is turned back onto the road, never over or through the
// rail, never through the road, and back on its wheels on the road afterwards.
#include "game/track/TrackWorld.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "tests/game/car/CarScene.h"
#include "tests/game/track/TestStretches.h"

#include <gtest/gtest.h>

using platform::Vector3;

namespace {

struct Impact {
    const char* name;
    float degrees; ///< between the car's path and the road
    int side;      ///< +1 into the right-hand barrier, -1 the left
};

class RailImpact : public cartest::CarFixture<::testing::TestWithParam<Impact>> {};

} // namespace

TEST_P(RailImpact, CarAtTopSpeedStaysOnTheRoad) {
    const Impact impact = GetParam();
    const TrackSection section = tracktest::Straight(260, 0);
    auto& root = platform::GameObject::Create("Map").transform();
    auto& down = platform::GameObject::Create("Downhill").transform();
    auto& up = platform::GameObject::Create("Uphill").transform();
    const TrackWorld world = BuildTrackWorld(section, root, down, up);
    const TrackLine& line = world.layout.line;

    // The car 60 units down the road on its centre line, its nose turned toward the barrier, already at
    // top speed (26 units/s), gas held.
    const int start = line.first + 120;
    const RoadSample& s = line.samples[std::size_t(start)];
    cartest::CarScene scene("Ember", s.position + Vector3{0, 0.12f, 0}, {0.1f, 0.1f, 0.1f});
    const float yaw = s.heading + float(impact.side) * impact.degrees * platform::Mathf::Deg2Rad;
    scene.body->transform().SetEulerAngles({0, yaw * platform::Mathf::Rad2Deg, 0});
    scene.Begin();
    scene.car->PressGas(true);
    cartest::RunSteps(1);
    const Vector3 heading{std::sin(yaw), 0, std::cos(yaw)};
    scene.body->SetVelocity(heading * 26 + Vector3{0, s.grade * 26, 0});

    float widest = 0, lowest = 1e9f, highest = -1e9f;
    for (int step = 0; step < 220; ++step) { // about 3 s of game time
        cartest::RunSteps(1);
        const Vector3 p = scene.body->position();
        // Where it is across the road: the nearest sample's frame.
        int nearest = 0;
        float best = 1e9f;
        for (int i = 0; i < line.size(); ++i) {
            const float d = (line.samples[std::size_t(i)].position - p).sqrMagnitude();
            if (d < best) best = d, nearest = i;
        }
        const RoadSample& at = line.samples[std::size_t(nearest)];
        widest = std::max(widest, std::fabs(Vector3::Dot(p - at.position, at.Right())));
        lowest = std::min(lowest, p.y - at.position.y);
        highest = std::max(highest, p.y - at.position.y);
    }
    // It reached the barrier and was held there. At the steep angle the car rolls up onto its side
    // against the barrier (as against any wall) with its floor, where its origin is, at the face, then
    // drops back onto its wheels.
    EXPECT_GT(widest, RoadLayout::barrier - 0.7f);
    EXPECT_LT(widest, RoadLayout::barrier + 0.05f) << "the car went into the barrier";
    EXPECT_LT(highest, RoadLayout::barrierHeight) << "the car went over the barrier";
    EXPECT_GT(lowest, -0.5f) << "the car fell through the road";
    const Vector3 p = scene.body->position();
    EXPECT_LT(std::fabs(p.x), RoadLayout::edge) << "back on the road";
    EXPECT_GT(scene.body->transform().up().y, 0.9f) << "back on its wheels";
}

INSTANTIATE_TEST_SUITE_P(TrackWorld, RailImpact,
                         ::testing::Values(Impact{"ShallowRight", 10, 1}, Impact{"ShallowLeft", 12, -1},
                                           Impact{"SteepRight", 40, 1}, Impact{"SteepLeft", 35, -1}),
                         [](const auto& info) { return std::string(info.param.name); });
