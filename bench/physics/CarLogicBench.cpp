// What the game's per-step car logic costs: one catalogue car, assembled as the race assembles it, on a
// 20,000-triangle mesh ground with a finish trigger and a wall, stepped through the main loop. The same
// world is run twice, the car's driving model on (pedals, steering filters, drift grip, lamps, wheel
// visuals) and off (fixed torques on the wheel colliders), and the ratio of their step rates is reported,
// with the tyre smoke and trails and without them.
#include "game/car/Car.h"
#include "game/car/CarLight.h"
#include "game/car/RaceCarTemplate.h"
#include "game/catalogue/CarCreator.h"
#include "game/catalogue/CarTemplate.h"
#include "game/catalogue/CatalogueLoader.h"
#include "platform/app/MainLoop.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/platform/physics/PhysicsScenes.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace platform;

namespace {

constexpr int steps = 4000;

const CarInfo& Ember() {
    static const CatalogueData data = [] {
        auto loaded = LoadCatalogue("content");
        if (!loaded.ok()) {
            std::fprintf(stderr, "catalogue: %s (run from the repository root)\n", loaded.error().c_str());
            std::exit(1);
        }
        return std::move(loaded).value();
    }();
    for (const CarInfo& info : data.cars)
        if (info.key == "Ember") return info;
    return data.cars.front();
}

void FreshLoop() {
    MainLoop::Reset();
    PhysicsWorld::Reset();
    Time::timeScale = 0.7f;
    Time::fixedDeltaTime = 0.014f;
    Time::targetFrameRate = 50; // one fixed step per frame
    MainLoop::physicsStep = [](float dt) { PhysicsWorld::Instance().Step(dt); };
    MainLoop::physicsCallbacks = [] { PhysicsWorld::Instance().SendCallbacks(); };
}

/// Steps per second of `steps` steps of the world, the car's logic on or off; `effects` keeps the tyre
/// smoke and trails (drawn things, updated once a frame, here once a step).
double StepsPerSecond(bool carLogic, bool effects = true) {
    FreshLoop();
    physicstest::FlatGround(100, 2); // 2 · 100² = 20,000 triangles
    physicstest::StaticBox("Finish", {0, 1, 30}, {10, 2, 0.5f}, true);
    physicstest::StaticBox("Wall", {0, 1, 90}, {30, 2, 1});
    CarTemplate& target = RaceCarTemplate::Create({0, 0.1f, -20});
    Component& hud = GameObject::Create("Hud").AddComponent<CarLight>();
    if (!effects) target.smoke = target.tireTrail = nullptr;
    CarCreator(Ember(), target, hud, false);
    target.rigidbody->constraints = RigidbodyConstraints::None;
    Car& car = *target.car;
    for (int i = 0; i < 40; ++i)
        MainLoop::RunFrame(); // builds the world and settles the car
    if (carLogic) {
        car.Begin(Ember(), target.root->gameObject().GetComponentInChildren<CarLight>(), nullptr);
        car.AddAssistance();
    } else {
        for (std::size_t k = 0; k < 4; ++k) {
            target.wheelsColliders[k]->steerAngle = k < 2 ? 12.0f : 0.0f;
            target.wheelsColliders[k]->motorTorque = k < 2 ? 200.0f : 0.0f;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        if (carLogic) {
            // Circles on the gas with a braked drift now and then.
            const bool braking = i % 300 >= 280;
            car.PressGas(!braking);
            car.PressBrake(braking);
            car.RotateWheel(0.6f);
        }
        MainLoop::RunFrame();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(target.rigidbody->position());
    MainLoop::Reset();
    PhysicsWorld::Reset();
    return steps / seconds;
}

void BM_CarLogicCost(benchmark::State& state) {
    double with = 0, withoutEffects = 0, without = 0;
    for (auto _ : state) {
        with += StepsPerSecond(true);
        withoutEffects += StepsPerSecond(true, false);
        without += StepsPerSecond(false);
    }
    const double n = double(state.iterations());
    state.counters["steps_per_s_car_logic"] = with / n;
    state.counters["steps_per_s_car_logic_no_effects"] = withoutEffects / n;
    state.counters["steps_per_s_bare"] = without / n;
    state.counters["ratio"] = with / without;
    state.counters["ratio_no_effects"] = withoutEffects / without;
}
BENCHMARK(BM_CarLogicCost)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
