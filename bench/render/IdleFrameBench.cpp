// An idle menu frame at 30 fps: poll events, clear, present, sleep to the next deadline. The process CPU time
// per frame (all threads, software GL's included) over the frame's real time is the idle cost in cores.
#include "bench/OffscreenWindow.h"
#include "bench/render/BenchWindow.h"
#include "platform/app/FramePacer.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {
void BM_IdleMenuFrameAt30Fps(benchmark::State& state) {
    zarn::bench::Context& c = zarn::bench::Gl();
    FramePacer pacer;
    const double cpu0 = zarn::bench::ProcessCpuSeconds();
    const auto real0 = FramePacer::Clock::now();
    for (auto _ : state) {
        c.window->PollEvents();
        Renderer::Device().BindDefaultFramebuffer();
        Renderer::Device().Clear(0.03f, 0.04f, 0.09f, 1);
        c.window->SwapBuffers();
        pacer.Wait(30);
    }
    const double real = std::chrono::duration<double>(FramePacer::Clock::now() - real0).count();
    state.counters["cores"] = (zarn::bench::ProcessCpuSeconds() - cpu0) / real;
    state.counters["fps"] = double(state.iterations()) / real;
}
BENCHMARK(BM_IdleMenuFrameAt30Fps)->Iterations(90)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace
