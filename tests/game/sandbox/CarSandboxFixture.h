// CarSandboxFixture: the driving sandbox loaded on a fresh engine and run frame by frame on the race's
// clock (one physics step per frame), with keys and pad input held through the real input state.
#pragma once

#include "game/car/Car.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/sandbox/CarSandbox.h"
#include "game/scenes/SandboxScenes.h"
#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/os/Application.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Font.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace sandboxtest {

using platform::KeyCode;

class CarSandboxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        ASSERT_TRUE(platform::Font::LoadDefaults().ok());
    }
    void TearDown() override {
        ResetEngine();
        platform::Application::ClearQuitRequest();
    }

    static void ResetEngine() {
        platform::MainLoop::Reset();
        platform::PhysicsWorld::Reset();
        platform::Input::Reset();
    }

    /// A fresh engine whose frames poll the held keys and the pad script.
    void Fresh() {
        ResetEngine();
        held.clear();
        down.clear();
        pad = nullptr;
        platform::MainLoop::pollEvents = [this] {
            platform::Input::BeginFrame();
            for (KeyCode key : down)
                if (!held.count(key)) platform::Input::InjectKey(key, false);
            for (KeyCode key : held)
                if (!down.count(key)) platform::Input::InjectKey(key, true);
            down = held;
            if (pad) pad();
            platform::Input::EndFrame(0.02f);
        };
        platform::MainLoop::physicsStep = [](float dt) {
            if (platform::PhysicsWorld* world = platform::PhysicsWorld::Existing()) world->Step(dt);
        };
        platform::MainLoop::physicsCallbacks = [] {
            if (platform::PhysicsWorld* world = platform::PhysicsWorld::Existing()) world->SendCallbacks();
        };
    }

    /// Loads the sandbox with `car` and runs until the car is assembled.
    void Open(const std::string& car = {}, const std::string& name = "car") {
        ASSERT_TRUE(LoadSandbox(name, car).ok()) << name << " " << car;
        Frames(2);
        ASSERT_NE(Sandbox().CurrentCar(), nullptr);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::MainLoop::RunFrame();
    }
    /// A key pressed for one frame, then a frame with it up.
    void Tap(KeyCode key) {
        held.insert(key);
        Frames(1);
        held.erase(key);
        Frames(1);
    }

    static CarSandbox& Sandbox() { return *CarSandbox::instance; }
    static Car& TheCar() { return *Sandbox().CurrentCar(); }
    static float ForwardSpeed() {
        const Car& car = TheCar();
        return platform::Vector3::Dot(car.rigidbody->velocity(), car.transform().forward());
    }
    /// The car's yaw, degrees (0 faces +Z, positive turned right).
    static float Yaw() {
        const platform::Vector3 f = TheCar().transform().forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }
    static float DistanceFromStart() {
        const platform::Vector3 p = TheCar().transform().position() - TestGround::start;
        return std::hypot(p.x, p.z);
    }

    /// The catalogue's cars as the content folder has them.
    static const std::vector<CarInfo>& Cars() {
        static const CatalogueData data = [] {
            auto loaded = LoadCatalogue("content");
            EXPECT_TRUE(loaded.ok());
            return loaded.ok() ? std::move(loaded).value() : CatalogueData{};
        }();
        return data.cars;
    }

    std::set<KeyCode> held;    ///< keys held from the next frame on
    std::function<void()> pad; ///< pad input injected every frame (null: none)

private:
    std::set<KeyCode> down;
};

} // namespace sandboxtest
