// TestGround: the driving sandbox's flat ground built in code: grass with a road loop, cones along a
// slalom and the bends' apexes, a concrete wall to crash into, scenery for depth, the sun, ambient light,
// fog and sky. The same ground on every run.
#pragma once

#include "game/sandbox/RoadLoop.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform {
class BoxCollider;
class Rigidbody;
class Transform;
} // namespace platform

struct TestGround {
    /// Where the car starts: on the start straight, facing +Z, at the world origin.
    static constexpr platform::Vector3 start{0, 0, 0};
    static constexpr float startHeading = 0;
    /// Mass of a cone, kg.
    static constexpr float coneMass = 5;

    /// The road, starting 12 units behind the car so the start line lies just ahead of it.
    RoadLoop road = RoadLoop::TestLoop({0, 0, -12});
    std::vector<platform::Rigidbody*> cones; ///< not owned; they live in the scene
    platform::BoxCollider* wall = nullptr;   ///< not owned
    platform::Transform* root = nullptr;     ///< parent of everything built

    /// Builds the ground in the active scene and sets the scene's light, fog and sky.
    static TestGround Build();
};
