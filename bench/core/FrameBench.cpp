// Frames of the headless main loop with many objects: an idle frame (nothing overrides a per-frame
// method) must cost next to nothing however many objects there are; Update dispatch and routine resumes
// are measured per call.
#include "platform/app/MainLoop.h"
#include "platform/core/Core.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

struct Idle : Component {
    void Awake() override {}
};

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Waiter : Component {
    int resumes = 0;
    Routine Loop() {
        for (;;) {
            co_await WaitForNextFrame{};
            ++resumes;
        }
    }
};

void Fresh() {
    MainLoop::Reset();
    Time::targetFrameRate = 30;
    Time::fixedDeltaTime = 1000; // no fixed steps: this measures the frame itself
}

/// A frame with N objects, each a small tree, none with per-frame methods (the idle menu).
void BM_IdleFrame(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& g = GameObject::Create("idle");
        g.AddComponent<Idle>();
        GameObject::Create("child", &g.transform()).AddComponent<Idle>();
    }
    for (auto _ : state)
        MainLoop::RunFrame();
    state.SetLabel(std::to_string(state.range(0)) + " objects");
    MainLoop::Reset();
}
BENCHMARK(BM_IdleFrame)->Arg(1000)->Arg(10000);

/// One frame of N components that override Update; reported per Update call.
void BM_UpdateDispatch(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < state.range(0); ++i)
        GameObject::Create("ticker").AddComponent<Ticker>();
    MainLoop::RunFrame(); // Start
    for (auto _ : state)
        MainLoop::RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    MainLoop::Reset();
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000);

/// One frame of N routines waiting a frame each; reported per resume.
void BM_RoutineResume(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < state.range(0); ++i) {
        Waiter& w = GameObject::Create("waiter").AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
    }
    for (auto _ : state)
        MainLoop::RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    MainLoop::Reset();
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

/// Reading the world position of a leaf 8 levels deep: cached after the first read; after the root moves,
/// the first read recomputes the chain.
void BM_TransformRead(benchmark::State& state) {
    Fresh();
    Transform* t = &GameObject::Create("root").transform();
    Transform& root = *t;
    for (int i = 0; i < 8; ++i) {
        t = &GameObject::Create("node", t).transform();
        t->SetLocalPosition({1, 0, 0});
        t->SetLocalRotation(Quaternion::Euler(0, 10, 0));
    }
    bool moveRoot = state.range(0) != 0;
    float x = 0;
    for (auto _ : state) {
        if (moveRoot) root.SetLocalPosition({x += 1, 0, 0});
        benchmark::DoNotOptimize(t->position());
    }
    state.SetLabel(moveRoot ? "root moved every read" : "cached");
    MainLoop::Reset();
}
BENCHMARK(BM_TransformRead)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
