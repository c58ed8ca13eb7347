// The driving sandbox while driving, at 1280x720 on the offscreen GL context: a whole frame (input, the
// physics step with the car's per-step logic and the cones, the chase view, the HUD, the 3D and UI
// drawing, finished), its process CPU per frame (software GL's rasteriser threads included) and its
// draw calls; the same frames without drawing (physics and the car alone).
#include "bench/OffscreenWindow.h"
#include "game/sandbox/CarSandbox.h"
#include "game/scenes/SandboxScenes.h"
#include "platform/app/FramePresenter.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace platform;

namespace {

/// A fresh sandbox with the gas and the right arrow held (a car going round in circles, drifting now and
/// then), drawn through the app's presenter when `draw`.
void Drive(benchmark::State& state, bool draw) {
    Window& window = zarn::bench::SharedWindowWithFonts();
    MainLoop::Reset();
    PhysicsWorld::Reset();
    Input::Reset();
    Screen::width = window.drawableWidth();
    Screen::height = window.drawableHeight();
    MainLoop::pollEvents = [] {
        Input::BeginFrame();
        if (!Input::GetKey(KeyCode::UpArrow)) Input::InjectKey(KeyCode::UpArrow, true);
        if (!Input::GetKey(KeyCode::RightArrow)) Input::InjectKey(KeyCode::RightArrow, true);
        Input::EndFrame(Time::unscaledDeltaTime());
    };
    MainLoop::physicsStep = [](float dt) {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Step(dt);
    };
    MainLoop::physicsCallbacks = [] {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->SendCallbacks();
    };
    static const std::vector<RenderPass> noPasses;
    FramePresenter presenter(window, noPasses);
    presenter.skipUnchangedFrames = false;
    if (draw) {
        MainLoop::render = [&] { presenter.Render(); };
        MainLoop::present = [&] { presenter.Present([] { Renderer::Device().Finish(); }); };
    }
    if (Status loaded = LoadSandbox("car"); !loaded) {
        std::fprintf(stderr, "%s (run from the repository)\n", loaded.error().c_str());
        std::exit(1);
    }
    for (int i = 0; i < 100; ++i) // loaded, settled and under way
        MainLoop::RunFrame();
    const long steps0 = PhysicsWorld::Instance().stepCount();
    const double cpu0 = zarn::bench::ProcessCpuSeconds();
    for (auto _ : state)
        MainLoop::RunFrame();
    state.counters["process_cpu_ms"] =
        (zarn::bench::ProcessCpuSeconds() - cpu0) * 1e3 / double(state.iterations());
    state.counters["steps_per_frame"] =
        double(PhysicsWorld::Instance().stepCount() - steps0) / double(state.iterations());
    if (draw) {
        const RenderStats stats = Renderer::LastFrameStats();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = double(stats.triangles);
    }
    MainLoop::Reset();
    PhysicsWorld::Reset();
}

void BM_CarSandboxFrame(benchmark::State& state) {
    Drive(state, true);
}
BENCHMARK(BM_CarSandboxFrame)->Unit(benchmark::kMillisecond);

void BM_CarSandboxFrameWithoutDrawing(benchmark::State& state) {
    Drive(state, false);
}
BENCHMARK(BM_CarSandboxFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
