// The garage as a player gets it, at 1280x720 on the offscreen GL context: the menu scene at the garage
// with the car on its turntable, the 3D stage behind the window and the window over it, drawn through the
// app's own render and present steps (FramePresenter, swaps included) and finished every frame.
//   BM_GarageFrame         every frame drawn in full (what any change on screen costs)
//   BM_GarageTurningFrame  the right stick held: the car turns a little every frame
//   BM_GarageIdleFrame     nobody touches anything: the frames the presenter draws or skips
// process_cpu_ms is the process CPU per frame (every thread: software GL's rasteriser threads included).
// Run it as it is and with LP_NUM_THREADS=2 (llvmpipe's threads are chosen when the context is made).
#include "bench/OffscreenWindow.h"
#include "game/scenes/SandboxScenes.h"
#include "platform/app/FramePresenter.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRenderer.h"

#include "bench/sandbox/BenchSettingsStore.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

/// The garage's turntable, found from its camera; the run ends when the stage is missing (the benchmark
/// would measure a garage without its 3D view).
Transform& Turntable() {
    for (Camera* camera : Camera::allCameras())
        if (camera->gameObject().name == "GarageCamera")
            if (Transform* stage = camera->transform().parent())
                if (Transform* table = stage->Find("Turntable")) return *table;
    std::fprintf(stderr, "the garage's stage is not there\n");
    std::exit(1);
}

struct GarageRun {
    FramePresenter presenter;
    explicit GarageRun(Window& window, bool skip) : presenter(window, noPasses) {
        presenter.skipUnchangedFrames = skip;
    }
    static const std::vector<RenderPass> noPasses;
};
const std::vector<RenderPass> GarageRun::noPasses;

/// A fresh engine at the garage, drawn and presented through `run`'s presenter, settled: loaded, the
/// windows eased in and the highlight still.
void BootGarage(GarageRun& run) {
    Window& window = zarn::bench::SharedWindowWithFonts();
    benchstore::OpenSettingsStore("garage");
    MainLoop::Reset();
    Input::Reset();
    if (!Input::LoadDefaultAxes().ok()) {
        std::fprintf(stderr, "run from the repository: content/input.json is needed\n");
        std::exit(1);
    }
    Screen::width = window.drawableWidth();
    Screen::height = window.drawableHeight();
    MainLoop::pollEvents = [] {
        Input::BeginFrame();
        Input::EndFrame(Time::unscaledDeltaTime());
    };
    MainLoop::render = [&run] { run.presenter.Render(); };
    MainLoop::present = [&run] { run.presenter.Present([] { Renderer::Device().Finish(); }); };
    if (Status loaded = LoadSandbox("ui/garage"); !loaded) {
        std::fprintf(stderr, "%s\n", loaded.error().c_str());
        std::exit(1);
    }
    for (int i = 0; i < 60; ++i)
        MainLoop::RunFrame();
}

void Measure(benchmark::State& state, GarageRun& run) {
    Transform& table = Turntable();
    const float turned0 = table.localEulerAngles().y;
    const long long skipped0 = run.presenter.framesSkipped();
    const double cpu0 = zarn::bench::ProcessCpuSeconds();
    for (auto _ : state)
        MainLoop::RunFrame();
    const double frames = double(state.iterations());
    state.counters["process_cpu_ms"] = (zarn::bench::ProcessCpuSeconds() - cpu0) * 1e3 / frames;
    state.counters["skipped_share"] = double(run.presenter.framesSkipped() - skipped0) / frames;
    state.counters["turned"] = table.localEulerAngles().y != turned0 ? 1 : 0;
    const RenderStats stats = Renderer::LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = double(stats.triangles);
    MainLoop::Reset();
}

void BM_GarageFrame(benchmark::State& state) {
    GarageRun run(zarn::bench::SharedWindowWithFonts(), false);
    BootGarage(run);
    Measure(state, run);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond);

void BM_GarageTurningFrame(benchmark::State& state) {
    GarageRun run(zarn::bench::SharedWindowWithFonts(), true);
    BootGarage(run);
    Input::InjectGamepadAxis(0, int(GamepadAxis::RightX), 1); // held: the car turns every frame
    MainLoop::RunFrame();
    Measure(state, run);
    Input::Reset();
}
BENCHMARK(BM_GarageTurningFrame)->Unit(benchmark::kMillisecond);

void BM_GarageIdleFrame(benchmark::State& state) {
    GarageRun run(zarn::bench::SharedWindowWithFonts(), true);
    BootGarage(run);
    Measure(state, run);
}
BENCHMARK(BM_GarageIdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
