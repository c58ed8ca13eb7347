// A race car built by hand on the real physics world: a 500 kg box body on four wheel colliders with the
// Car component and a catalogue car, on flat ground, stepped through the main loop at the game's clock.
#pragma once

#include "game/car/Car.h"
#include "game/car/CarLight.h"
#include "game/car/Wheel.h"
#include "game/catalogue/CatalogueLoader.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <gtest/gtest.h>
#include <string>

namespace cartest {

inline const CarInfo& Catalogue(const std::string& key) {
    static const CatalogueData data = [] {
        auto loaded = LoadCatalogue("content");
        EXPECT_TRUE(loaded.ok());
        return std::move(loaded).value();
    }();
    for (const CarInfo& info : data.cars)
        if (info.key == key) return info;
    ADD_FAILURE() << "no car " << key;
    return data.cars.front();
}

inline void FreshEngine() {
    platform::MainLoop::Reset();
    platform::PhysicsWorld::Reset();
    platform::Time::timeScale = 0.7f;
    platform::Time::fixedDeltaTime = 0.014f;
    platform::Time::targetFrameRate = 50; // one fixed step per frame at the time scale 0.7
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
                                        const platform::Vector3& size) {
    auto& object = platform::GameObject::Create(name);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.size = size;
    return box;
}

/// The car facing +Z at `position` on ground whose top is y = 0 (a long strip along z).
struct CarScene {
    Car* car = nullptr;
    CarLight* light = nullptr;
    platform::Rigidbody* body = nullptr;
    std::string key;

    explicit CarScene(const std::string& key = "Ember", platform::Vector3 position = {0, 0.5f, -900})
        : key(key) {
        StaticBox("Ground", {0, -0.5f, 0}, {60, 1, 2000});
        auto& root = platform::GameObject::Create("Car");
        root.transform().SetPosition(position);
        root.AddComponent<platform::BoxCollider>().size = {0.85f, 0.3f, 1.9f}; // well clear of the ground when the nose dips
        body = &root.AddComponent<platform::Rigidbody>();
        body->mass = 500;
        body->neverSleeps = true;
        body->ccdRadius = 0.2f;
        body->SetCenterOfMass({0, -0.1f, 0});
        car = &root.AddComponent<Car>();
        light = &root.AddComponent<CarLight>();
        car->rigidbody = body;
        const platform::Vector3 at[4] = {
            {-0.35f, -0.1f, 0.7f}, {0.35f, -0.1f, 0.7f}, {-0.35f, -0.1f, -0.7f}, {0.35f, -0.1f, -0.7f}};
        for (int i = 0; i < 4; ++i) {
            auto& object = platform::GameObject::Create("Wheel " + std::to_string(i), &root.transform());
            object.transform().SetLocalPosition(at[i]);
            auto& collider = object.AddComponent<platform::WheelCollider>();
            collider.radius = 0.18f;
            collider.mass = 80;
            collider.suspensionDistance = 0.2f;
            collider.suspensionSpring = {35000, 4500, 0.5f};
            collider.forceAppPointDistance = 0.3f;
            // Enough forward grip for the front wheels to carry twice the torque at the start.
            collider.forwardFriction.stiffness = 3;
            auto& wheel = object.AddComponent<Wheel>();
            wheel.collider = &collider;
            car->wheels[std::size_t(i)] = &wheel;
        }
    }
    void Begin() { car->Begin(Catalogue(key), light, nullptr); }
    float ForwardSpeed() const {
        return platform::Vector3::Dot(body->velocity(), body->transform().forward());
    }
};

} // namespace cartest
