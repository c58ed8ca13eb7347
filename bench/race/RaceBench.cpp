// The race scene at 1280x720 on the offscreen GL context, drawn through the app's presenter:
//  - BM_MenuToCountdown: from the menu's hand-over (the race scene asked for) to the first drawn frame
//    of the countdown (map scene added and set up, car assembled, curtain gone);
//  - BM_RestartToCountdown: from the restart key to the first drawn frame of the new countdown;
//  - BM_RaceFrame/<map>: whole race frames on a full route with the bot driving (physics, car, HUD, mini
//    map, 3D and UI drawing), with the process CPU per frame and the draw calls;
//  - BM_FullRouteMemory/<map>: a whole full-route race to the finish; peak resident memory, and the
//    resident memory at a quarter and at the end of the race (memory that grows with the race's length
//    is a bug).
// Run from the repository (content/).
#include "bench/OffscreenWindow.h"
#include "game/core/Info.h"
#include "game/core/Scene.h"
#include "game/persistence/Preference.h"
#include "game/race/Controller.h"
#include "game/race/Initializer.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/FramePresenter.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

/// Resident memory now, in MB (from /proc).
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

struct RaceEngine {
    Window& window = zarn::bench::SharedWindowWithFonts();
    std::unique_ptr<FramePresenter> presenter;
    std::string dir;

    RaceEngine() {
        static bool prepared = false;
        if (!prepared) {
            dir = (std::filesystem::temp_directory_path() / "zarn-bench-race").string();
            std::filesystem::remove_all(dir);
            Paths::SetDataDir(dir);
            (void)PlayerPrefs::Open(Paths::prefsFile());
            if (Status content = GameContent::Load("content"); !content) {
                std::fprintf(stderr, "%s (run from the repository)\n", content.error().c_str());
                std::exit(1);
            }
            prepared = true;
        }
        MainLoop::Reset();
        PhysicsWorld::Reset();
        Input::Reset();
        (void)Input::LoadDefaultAxes();
        ::Scene::Reset();
        Screen::width = window.drawableWidth();
        Screen::height = window.drawableHeight();
        Time::targetFrameRate = 60;
        MainLoop::pollEvents = [] {
            Input::BeginFrame();
            Input::EndFrame(Time::unscaledDeltaTime());
        };
        MainLoop::physicsStep = [](float dt) {
            if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Step(dt);
        };
        MainLoop::physicsCallbacks = [] {
            if (PhysicsWorld* world = PhysicsWorld::Existing()) world->SendCallbacks();
        };
        static const std::vector<RenderPass> noPasses;
        presenter = std::make_unique<FramePresenter>(window, noPasses);
        presenter->skipUnchangedFrames = false;
        MainLoop::render = [this] { presenter->Render(); };
        MainLoop::present = [this] { presenter->Present([] { Renderer::Device().Finish(); }); };
        RegisterGameScenes();
    }
    ~RaceEngine() {
        MainLoop::Reset();
        PhysicsWorld::Reset();
    }

    static bool CountdownShown() {
        const Initializer* start = Initializer::current.get();
        return start && start->CurrentController() && !::Scene::IsLoading && !start->curtain;
    }
    void Race(int map, int section, bool bot, bool ghost = true) {
        Info::map = map, Info::mapType = 0, Info::mapSection = section, Info::freeRide = false;
        Info::carInfo = nullptr;
        Initializer::botDrives = bot;
        (void)SceneManager::LoadScene(1);
        MainLoop::RunFrame();
        // The profile is loaded with the scene; the ghost's choice is read at "Set".
        if (!ghost) Preference::carGhost = Preference::CarGhost::Disabled;
        for (int i = 0; i < 300 && !CountdownShown(); ++i)
            MainLoop::RunFrame();
    }
};

void BM_MenuToCountdown(benchmark::State& state) {
    RaceEngine engine;
    (void)SceneManager::LoadScene(0); // the menu, as the garage leaves it
    for (int i = 0; i < 10; ++i)
        MainLoop::RunFrame();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Race(int(state.range(0)), 0, false);
        MainLoop::RunFrame(); // the countdown's first drawn frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        state.PauseTiming();
        (void)SceneManager::LoadScene(0);
        for (int i = 0; i < 5; ++i)
            MainLoop::RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuToCountdown)->Arg(0)->Arg(3)->Arg(6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RestartToCountdown(benchmark::State& state) {
    RaceEngine engine;
    engine.Race(int(state.range(0)), 0, true);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 240; ++i) // "Go" and some driving
            MainLoop::RunFrame();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        Input::BeginFrame();
        Initializer::current->Restart();
        MainLoop::RunFrame(); // the new countdown's first drawn frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_RestartToCountdown)->Arg(0)->Arg(3)->Arg(6)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RaceFrame(benchmark::State& state) {
    RaceEngine engine;
    engine.Race(int(state.range(0)), 3, true, state.range(1) != 0);
    for (int i = 0; i < 400; ++i) // the countdown and the first bends
        MainLoop::RunFrame();
    const double cpu0 = zarn::bench::ProcessCpuSeconds();
    for (auto _ : state)
        MainLoop::RunFrame();
    state.counters["process_cpu_ms"] = (zarn::bench::ProcessCpuSeconds() - cpu0) * 1e3 / double(state.iterations());
    const RenderStats stats = Renderer::LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = double(stats.triangles);
}
// Arguments: the map, and whether the (silver) ghost plays.
BENCHMARK(BM_RaceFrame)
    ->Args({0, 1})
    ->Args({3, 1})
    ->Args({6, 1})
    ->Args({6, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1500);

void BM_FullRouteMemory(benchmark::State& state) {
    for (auto _ : state) {
        RaceEngine engine;
        engine.Race(int(state.range(0)), 3, true);
        double quarter = 0, half = 0;
        int frames = 0;
        const int limit = 60 * 400; // the longest full route is about 215 real seconds
        while (frames < limit) {
            MainLoop::RunFrame();
            ++frames;
            const Controller* c = Initializer::current ? Initializer::current->CurrentController() : nullptr;
            if (c && c->IsFinished()) break;
            if (frames == 60 * 30) quarter = ResidentMb();
            if (frames == 60 * 120) half = ResidentMb();
        }
        state.counters["frames"] = frames;
        state.counters["rss_at_30s_mb"] = quarter;
        state.counters["rss_at_120s_mb"] = half;
        state.counters["rss_end_mb"] = ResidentMb();
        state.counters["peak_rss_mb"] = PeakMb();
        // The same route again after a restart: what the first race left grown must not grow again.
        Initializer::current->Restart();
        for (int second = 0; second < limit; ++second) {
            MainLoop::RunFrame();
            const Controller* c = Initializer::current->CurrentController();
            if (c && c->IsFinished()) break;
        }
        state.counters["rss_end_after_restart_mb"] = ResidentMb();
    }
}
BENCHMARK(BM_FullRouteMemory)->Arg(8)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
