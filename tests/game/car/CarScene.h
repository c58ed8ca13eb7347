// The race car on the real physics world: a catalogue car assembled into the code-built template on flat
// ground, stepped through the main loop at the game's clock.
#pragma once

#include "game/car/Car.h"
#include "game/car/CarLight.h"
#include "game/car/RaceCarTemplate.h"
#include "game/car/Wheel.h"
#include "game/catalogue/CarCreator.h"
#include "game/catalogue/CarTemplate.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/core/Info.h"
#include "game/persistence/Preference.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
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

/// A fresh engine at the game's clock per test, under the race's rules: no braking assistance, not in
/// free ride. `Base` is the gtest fixture (a parameterised one for tables of cars).
template <class Base = ::testing::Test> class CarFixture : public Base {
protected:
    void SetUp() override {
        FreshEngine();
        RaceRules();
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
        RaceRules();
    }
    static void RaceRules() {
        Preference::brakingAssistance = Preference::BrakingAssistance::Disabled;
        Info::freeRide = false;
    }
};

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

/// The car's heading error: degrees between its velocity and its nose, about the vertical (0 when
/// nearly at rest).
inline float BodySlip(const Car& car) {
    const platform::Vector3 local = car.transform().InverseTransformDirection(car.rigidbody->velocity());
    if (std::hypot(local.x, local.z) < 0.5f) return 0;
    return std::fabs(std::atan2(local.x, local.z)) * (180 / std::numbers::pi_v<float>);
}

/// A catalogue car assembled as the race assembles it (the code-built template, the current skin's
/// model, the assembly step), facing +Z at `position` on a long strip of ground whose top is y = 0, and
/// released onto its wheels. Begin starts the race.
struct CarScene {
    Car* car = nullptr;
    CarLight* light = nullptr;
    platform::Rigidbody* body = nullptr;
    CarTemplate* target = nullptr;
    const CarInfo* info = nullptr;
    std::string key;

    explicit CarScene(const std::string& key = "Ember", platform::Vector3 position = {0, 0.1f, -900},
                      platform::Vector3 ground = {60, 1, 2000})
        : key(key) {
        StaticBox("Ground", {0, -0.5f, 0}, ground);
        info = &Catalogue(key);
        target = &RaceCarTemplate::Create(position);
        // The race HUD runs the pop-up light routine; any live component will do here.
        platform::Component& hud = platform::GameObject::Create("Hud").AddComponent<CarLight>();
        CarCreator(*info, *target, hud, false);
        car = target->car;
        body = target->rigidbody;
        light = target->root->gameObject().GetComponentInChildren<CarLight>();
        body->constraints = platform::RigidbodyConstraints::None; // no countdown here
    }
    void Begin() { car->Begin(*info, light, nullptr); }
    float ForwardSpeed() const {
        return platform::Vector3::Dot(body->velocity(), body->transform().forward());
    }
};

} // namespace cartest
