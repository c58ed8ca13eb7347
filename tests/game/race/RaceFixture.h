// RaceFixture: the real race scene (build index 1) on a fresh engine and a profile of its own, with the
// physics stepping, input injected per frame, and the bot or the keys at the wheel.
#pragma once

#include "game/car/Car.h"
#include "game/core/Info.h"
#include "game/core/Library.h"
#include "game/race/Controller.h"
#include "game/race/Initializer.h"
#include "game/race/Timer.h"
#include "game/race/UI.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/game/scenes/SandboxFixture.h"

#include <gtest/gtest.h>

namespace racetest {

class RaceFixture : public sandboxtest::SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        platform::PhysicsWorld::Reset();
        platform::MainLoop::physicsStep = [](float dt) {
            if (platform::PhysicsWorld* world = platform::PhysicsWorld::Existing()) world->Step(dt);
        };
        platform::MainLoop::physicsCallbacks = [] {
            if (platform::PhysicsWorld* world = platform::PhysicsWorld::Existing()) world->SendCallbacks();
        };
        if (GameContent::Catalogue().maps.empty()) {
            ASSERT_TRUE(GameContent::Load("content").ok());
        }
        RegisterGameScenes();
        Initializer::botDrives = false;
        Initializer::schemeOverride = nullptr;
    }
    void TearDown() override {
        Initializer::botDrives = false;
        Initializer::schemeOverride = nullptr;
        SandboxFixture::TearDown();
        platform::PhysicsWorld::Reset();
        platform::Time::timeScale = 0.7f;
    }

    /// Loads the race of map `map`, direction `type`, section `section` and runs until the countdown
    /// has begun (the map is set up and the first run built).
    /// `loaded` runs once the scene is built (the profile loaded) and before the race's start routine.
    void Race(int map, int type, int section, bool bot = false, bool freeRide = false,
              const std::function<void()>& loaded = {}) {
        Info::map = map, Info::mapType = type, Info::mapSection = section, Info::freeRide = freeRide;
        Initializer::botDrives = bot;
        ASSERT_TRUE(platform::SceneManager::LoadScene(1).ok());
        Frames(1); // the scene is loaded at the end of the frame
        if (loaded) loaded();
        for (int i = 0; i < 60 && !(start() && start()->CurrentController() && !Scene::IsLoading); ++i)
            Frames(1);
        ASSERT_TRUE(start() && start()->CurrentController());
    }
    /// Runs frames until `done` or `limit` frames.
    template <class F> bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    /// Runs until "Go" (the controller has started).
    void UntilGo() { ASSERT_TRUE(RunUntil([&] { return controller() && controller()->IsStarted(); }, 400)); }

    static Initializer* start() { return Initializer::current.get(); }
    static Controller* controller() { return start() ? start()->CurrentController() : nullptr; }
    static Car* car() { return start() ? start()->CurrentCar() : nullptr; }
    static Timer* clock() { return controller() ? controller()->timer.get() : nullptr; }
};

} // namespace racetest
