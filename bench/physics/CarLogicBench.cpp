// What the game's per-step car logic costs: one catalogue car, assembled as the race assembles it, on a
// 20,000-triangle mesh ground with a finish trigger and a wall, stepped through the main loop. The car
// is driven once with its driving model on (pedals, steering filters, drift grip, lamps, wheel visuals,
// tyre smoke and trails), and every step's wheel inputs (drive and brake torque, steer angle, sideways
// stiffness) are recorded. The bare run replays those inputs straight into the wheel colliders with the
// driving model off, so both runs take the same drive through the same world, and the ratio of their
// step rates is the logic's cost. The run without effects drops the smoke and trail objects.
// Times are the thread's CPU time, and the figures are medians over the iterations (each iteration
// runs all three), so a busy machine moves them little.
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

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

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

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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

/// What the driving model wrote into one wheel collider for one step.
struct WheelInput {
    float motorTorque, brakeTorque, steerAngle, sidewaysStiffness;
};
using StepInputs = std::array<WheelInput, 4>;

struct Run {
    double stepsPerSecond = 0;
    Vector3 end;        ///< where the car was after the last step
    int driftSteps = 0; ///< steps the car spent drifting (logic runs)
};

/// `steps` steps of the world. With `drive` null the car's driving model runs and every step's wheel
/// inputs are appended to `record`; otherwise the model stays off and `drive`'s inputs are replayed.
/// `effects` keeps the tyre smoke and trails.
Run Drive(std::vector<StepInputs>* record, const std::vector<StepInputs>* drive, bool effects = true) {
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
    const auto& wheels = target.wheelsColliders;
    for (int i = 0; i < 40; ++i)
        MainLoop::RunFrame(); // builds the world and settles the car
    if (!drive) {
        car.Begin(Ember(), target.root->gameObject().GetComponentInChildren<CarLight>(), nullptr);
        car.AddAssistance();
        record->reserve(steps);
    }
    Run run;
    const double start = ThreadSeconds();
    for (int i = 0; i < steps; ++i) {
        if (!drive) {
            // Circles on the gas with a braked drift now and then.
            const bool braking = i % 300 >= 280;
            car.PressGas(!braking);
            car.PressBrake(braking);
            car.RotateWheel(0.6f);
        } else {
            // The inputs the model wrote in this step's FixedUpdate, set before it.
            for (std::size_t k = 0; k < 4; ++k) {
                const WheelInput& in = (*drive)[std::size_t(i)][k];
                wheels[k]->motorTorque = in.motorTorque;
                wheels[k]->brakeTorque = in.brakeTorque;
                wheels[k]->steerAngle = in.steerAngle;
                wheels[k]->sidewaysFriction.stiffness = in.sidewaysStiffness;
            }
        }
        MainLoop::RunFrame();
        if (!drive) {
            StepInputs inputs;
            for (std::size_t k = 0; k < 4; ++k)
                inputs[k] = {wheels[k]->motorTorque, wheels[k]->brakeTorque, wheels[k]->steerAngle,
                             wheels[k]->sidewaysFriction.stiffness};
            record->push_back(inputs);
            run.driftSteps += car.IsDrifting() ? 1 : 0;
        }
    }
    const double seconds = ThreadSeconds() - start;
    run.end = target.rigidbody->position();
    benchmark::DoNotOptimize(run.end);
    MainLoop::Reset();
    PhysicsWorld::Reset();
    run.stepsPerSecond = steps / seconds;
    return run;
}

void BM_CarLogicCost(benchmark::State& state) {
    std::vector<double> with, withoutEffects, without, cost, costWithoutEffects;
    double apart = 0, drifting = 0;
    for (auto _ : state) {
        std::vector<StepInputs> drive, driveWithoutEffects;
        const Run logic = Drive(&drive, nullptr);
        const Run logicWithoutEffects = Drive(&driveWithoutEffects, nullptr, false);
        const Run bare = Drive(nullptr, &drive);
        with.push_back(logic.stepsPerSecond);
        withoutEffects.push_back(logicWithoutEffects.stepsPerSecond);
        without.push_back(bare.stepsPerSecond);
        // What the logic adds on top of the bare world, in per cent of the bare step (the budget is 25).
        cost.push_back((bare.stepsPerSecond / logic.stepsPerSecond - 1) * 100);
        costWithoutEffects.push_back((bare.stepsPerSecond / logicWithoutEffects.stepsPerSecond - 1) * 100);
        // The replay is the same drive: the bare car ends where the driven one did.
        apart = std::max(apart, double((bare.end - logic.end).magnitude()));
        drifting = double(logic.driftSteps) / steps;
    }
    state.counters["steps_per_s_car_logic"] = Median(with);
    state.counters["steps_per_s_car_logic_no_effects"] = Median(withoutEffects);
    state.counters["steps_per_s_bare"] = Median(without);
    state.counters["cost_pct"] = Median(cost);
    state.counters["cost_pct_no_effects"] = Median(costWithoutEffects);
    state.counters["replay_end_apart"] = apart;
    state.counters["drifting_share"] = drifting;
}
BENCHMARK(BM_CarLogicCost)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
