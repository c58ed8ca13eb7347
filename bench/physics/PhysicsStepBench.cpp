// Physics steps per second: a 500 kg box car on four wheels circling on a 20,000-triangle mesh ground,
// with a finish trigger and a wall in the world (the bare world a race's car logic runs on top of).
#include "tests/platform/physics/PhysicsScenes.h"

#include <benchmark/benchmark.h>

using namespace platform;
using namespace physicstest;

namespace {

void BM_PhysicsStepBoxCar(benchmark::State& state) {
    FreshEngine();
    FlatGround(100, 2); // 2 · 100² = 20,000 triangles
    StaticBox("Finish", {0, 1, 30}, {10, 2, 0.5f}, true);
    StaticBox("Wall", {0, 1, 90}, {30, 2, 1});
    BoxCar car({0, 0.4f, 0});
    PhysicsWorld& world = PhysicsWorld::Instance();
    for (int i = 0; i < 40; ++i)
        world.Step(step); // builds the world and settles the car
    for (auto _ : state) {
        for (WheelCollider* w : car.wheels)
            w->steerAngle = w == car.wheels[0] || w == car.wheels[1] ? 12.0f : 0.0f;
        car.wheels[2]->motorTorque = car.wheels[3]->motorTorque = 200;
        world.Step(step);
        world.SendCallbacks();
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(car.body->position());
    MainLoop::Reset();
    PhysicsWorld::Reset();
}
BENCHMARK(BM_PhysicsStepBoxCar)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
