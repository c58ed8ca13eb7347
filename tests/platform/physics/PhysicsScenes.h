// Scenes the physics tests and benchmarks share: a fresh engine stepped through the main loop, flat
// ground as a triangle grid, and a 500 kg box car on four wheels.
#pragma once

#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace physicstest {

inline constexpr float step = 0.014f;

/// Nothing alive, a fresh world, fixed steps of 0.014 s stepping it through the main loop's hooks.
inline void FreshEngine() {
    platform::MainLoop::Reset();
    platform::PhysicsWorld::Reset();
    platform::Time::fixedDeltaTime = step;
    platform::Time::targetFrameRate = 71; // about one fixed step per frame
    platform::MainLoop::physicsStep = [](float dt) { platform::PhysicsWorld::Instance().Step(dt); };
    platform::MainLoop::physicsCallbacks = [] { platform::PhysicsWorld::Instance().SendCallbacks(); };
}

/// Runs frames until the world has taken `count` more steps.
inline void RunSteps(long count) {
    const long target = platform::PhysicsWorld::Instance().stepCount() + count;
    while (platform::PhysicsWorld::Instance().stepCount() < target)
        platform::MainLoop::RunFrame();
}

/// A static box of `size` centred at `position`.
inline platform::BoxCollider& StaticBox(const std::string& name, const platform::Vector3& position,
                                        const platform::Vector3& size, bool trigger = false) {
    auto& object = platform::GameObject::Create(name);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

/// A flat grid of cells x cells squares of `cell` units at y = 0, centred on the origin in x and
/// running from z = -cells·cell/2: 2·cells² triangles, every square split along a diagonal seam.
inline platform::MeshCollider& FlatGround(int cells, float cell) {
    std::vector<platform::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    const float half = cells * cell * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            vertices.push_back({x * cell - half, 0, z * cell - half});
    const auto at = [cells](int x, int z) { return std::uint32_t(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // (b − a) × (c − a) points up.
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            indices.insert(indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    auto& mesh = platform::GameObject::Create("Ground").AddComponent<platform::MeshCollider>();
    mesh.SetMesh(std::move(vertices), std::move(indices));
    return mesh;
}

/// A 500 kg box car (1.9 long, 0.85 wide, 0.55 high) on four wheels of radius 0.18, facing +Z.
/// Front wheels are 0 (left) and 1 (right), rear wheels 2 and 3.
struct BoxCar {
    static constexpr float radius = 0.18f, travel = 0.2f, spring = 35000, wheelY = -0.1f;
    platform::Rigidbody* body = nullptr;
    std::array<platform::WheelCollider*, 4> wheels{};

    explicit BoxCar(const platform::Vector3& position) {
        auto& car = platform::GameObject::Create("Car");
        car.transform().SetPosition(position);
        car.AddComponent<platform::BoxCollider>().size = {0.85f, 0.55f, 1.9f};
        body = &car.AddComponent<platform::Rigidbody>();
        body->mass = 500;
        body->neverSleeps = true;
        body->ccdRadius = 0.2f;
        body->angularDrag = 0;
        body->SetCenterOfMass({0, -0.1f, 0}); // low, as cars have it
        const platform::Vector3 at[4] = {
            {-0.35f, wheelY, 0.7f}, {0.35f, wheelY, 0.7f}, {-0.35f, wheelY, -0.7f}, {0.35f, wheelY, -0.7f}};
        for (int i = 0; i < 4; ++i) {
            auto& wheel = platform::GameObject::Create("Wheel " + std::to_string(i), &car.transform())
                              .AddComponent<platform::WheelCollider>();
            wheel.transform().SetLocalPosition(at[i]);
            wheel.radius = radius;
            wheel.suspensionDistance = travel;
            wheel.suspensionSpring = {spring, 4500, 0.5f};
            wheel.forceAppPointDistance = 0.3f; // near the centre of mass: at 0.1 full grip rolls the car
            wheels[std::size_t(i)] = &wheel;
        }
    }
    /// The body's height at rest on flat ground at y = 0 (springs carrying a quarter of the weight each).
    static float RideHeight() {
        const float compression = 0.5f * travel + 500 * 9.81f / 4 / spring;
        return -wheelY + radius + travel - compression;
    }
    float forwardSpeed() const {
        return platform::Vector3::Dot(body->velocity(), body->transform().forward());
    }
};

} // namespace physicstest
