// The UI sandbox's screens at 1280x720 on the offscreen GL context: the time of a whole frame (update,
// layout, batching and the GL work, finished), the draw calls and graphics per frame, and the process CPU
// per frame (every thread: software GL's rasteriser threads included); the same frame without drawing; and
// building the sandbox from nothing, sprites painted included; an idle main screen with and without skipping
// the frames whose picture is already shown.
#include "bench/OffscreenWindow.h"
#include "game/scenes/SandboxScenes.h"
#include "game/ui/look/LookSprites.h"
#include "platform/app/FramePresenter.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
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

/// A fresh engine showing the sandbox `name`, drawn by the canvases' pass when `draw`.
void Boot(const std::string& name, bool draw, int warmFrames = 20) {
    zarn::bench::SharedWindowWithFonts();
    benchstore::OpenSettingsStore("sandbox");
    MainLoop::Reset();
    Input::Reset();
    if (!Input::LoadDefaultAxes().ok()) {
        std::fprintf(stderr, "run from the repository: content/input.json is needed\n");
        std::exit(1);
    }
    Screen::width = 1280;
    Screen::height = 720;
    MainLoop::pollEvents = [] {
        Input::BeginFrame();
        Input::EndFrame(Time::unscaledDeltaTime());
    };
    if (draw)
        MainLoop::render = [] {
            GlDevice& gl = Renderer::Device();
            gl.BindDefaultFramebuffer();
            gl.Clear(0.027f, 0.043f, 0.094f, 1);
            (void)UIRenderer::RenderCanvases(Screen::width, Screen::height);
            gl.Finish(); // the software rasteriser's work counts in the frame
        };
    if (Status loaded = LoadSandbox(name); !loaded) {
        std::fprintf(stderr, "%s\n", loaded.error().c_str());
        std::exit(1);
    }
    for (int i = 0; i < warmFrames; ++i) // loaded, started, highlight eased in
        MainLoop::RunFrame();
}

void Frames(benchmark::State& state, const std::string& name, bool draw) {
    Boot(name, draw);
    const double cpu0 = zarn::bench::ProcessCpuSeconds();
    for (auto _ : state)
        MainLoop::RunFrame();
    state.counters["process_cpu_ms"] =
        (zarn::bench::ProcessCpuSeconds() - cpu0) * 1e3 / double(state.iterations());
    if (draw) {
        const UIFrameStats& s = UIRenderer::lastFrameStats();
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["graphics"] = s.graphics;
        state.counters["triangles"] = s.triangles;
    }
    state.counters["atlas_pages"] = LookSprites::PageCount();
    MainLoop::Reset();
}

// Every menu screen of the sandbox (the garage's and free ride's canvases; their 3D stage is not drawn
// here: the car sandbox's bench measures the 3D view).
const char* const screens[] = {"ui",          "ui/maptype", "ui/maps",    "ui/sections", "ui/uphill",
                               "ui/highscores", "ui/garage", "ui/freeride", "ui/options", "ui/keys",
                               "ui/account",  "ui/accountmenu", "ui/signup", "ui/confirm", "ui/toast"};
constexpr int screenCount = int(sizeof screens / sizeof screens[0]);

void BM_SandboxFrame(benchmark::State& state) {
    Frames(state, screens[state.range(0)], true);
    state.SetLabel(screens[state.range(0)]);
}
BENCHMARK(BM_SandboxFrame)->DenseRange(0, screenCount - 1)->Unit(benchmark::kMillisecond);

void BM_SandboxFrameWithoutDrawing(benchmark::State& state) {
    Frames(state, screens[state.range(0)], false);
    state.SetLabel(screens[state.range(0)]);
}
BENCHMARK(BM_SandboxFrameWithoutDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// An idle main screen through the app's own render and present steps (swaps included): arg 1 skips the
/// frames whose picture is already shown, arg 0 draws every frame. process_cpu_ms is the idle frame's cost.
void BM_SandboxIdleFrame(benchmark::State& state) {
    const bool skip = state.range(0) != 0;
    static const std::vector<RenderPass> noPasses;
    Boot("ui", false);
    FramePresenter presenter(zarn::bench::SharedWindowWithFonts(), noPasses);
    presenter.skipUnchangedFrames = skip;
    MainLoop::render = [&] { presenter.Render(); };
    MainLoop::present = [&] { presenter.Present([] { Renderer::Device().Finish(); }); };
    for (int i = 0; i < FramePresenter::warmUpFrames + 2; ++i)
        MainLoop::RunFrame();
    const long long skipped0 = presenter.framesSkipped();
    const double cpu0 = zarn::bench::ProcessCpuSeconds();
    for (auto _ : state)
        MainLoop::RunFrame();
    state.counters["process_cpu_ms"] =
        (zarn::bench::ProcessCpuSeconds() - cpu0) * 1e3 / double(state.iterations());
    state.counters["skipped_share"] =
        double(presenter.framesSkipped() - skipped0) / double(state.iterations());
    state.SetLabel(skip ? "skipping" : "drawing every frame");
    MainLoop::Reset();
}
BENCHMARK(BM_SandboxIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// From nothing to the maps screen on screen: every sprite painted and packed, the scene built, the first
/// frames drawn (the scene loads at the end of the first, starts and opens its windows in the second).
void BM_SandboxBuildFromNothing(benchmark::State& state) {
    for (auto _ : state) {
        LookSprites::Reset();
        Boot("ui/maps", true, 3);
    }
    MainLoop::Reset();
}
BENCHMARK(BM_SandboxBuildFromNothing)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
