// A UI-like Batch2D frame of about 2000 quads at 1280x720 on the offscreen GL context: CPU time to build and
// flush and rasterise it, draw calls and triangles; and the same frame with nothing reaching the pixels
// (geometry, upload and vertex work only).
#include "bench/OffscreenWindow.h"
#include "bench/render/BenchWindow.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace platform;

namespace zarn::bench {
Context& Gl() {
    static Context context = [] {
        Context c;
        c.window = OpenOffscreenWindow();
        auto batch = Batch2D::Create();
        std::vector<std::uint8_t> texels(256 * 256, 200);
        auto atlas = Texture::Create(256, 256, TextureFormat::Alpha8, texels.data());
        if (!batch || !atlas) {
            std::fprintf(stderr, "%s%s\n", batch.error().c_str(), atlas.error().c_str());
            std::exit(1);
        }
        c.batch = std::make_unique<Batch2D>(std::move(*batch));
        c.atlas = std::move(*atlas);
        return c;
    }();
    return context;
}
} // namespace zarn::bench

namespace {
using zarn::bench::Context;
using zarn::bench::Gl;

/// A menu-like frame: 24 panels with shadow, gradient and hairline, 4 highlight rings, and ~1900 glyph quads
/// from one atlas; about 2000 quads' worth of geometry.
void BuildFrame(Batch2D& b, const Texture& atlas) {
    b.SetTransform(Affine2D::Scale(1280.0f / 1920.0f, 1280.0f / 1920.0f));
    const Rgba8 hi = Rgba8::Hex(0x18234A), lo = Rgba8::Hex(0x111A38), line = Rgba8::Hex(0xFFFFFF, 41);
    for (int i = 0; i < 24; ++i) {
        const auto tile =
            ChamferRect::Make(160.0f + float(i % 3) * 544, 168.0f + float(i / 3) * 110, 512, 96, 24);
        b.ShadowChamfer(tile, 0, 12, 20, Rgba8{0, 0, 0, 128});
        b.FillChamfer(tile, Gradient{hi, lo});
        b.StrokeChamfer(tile, -2, 2, line);
        if (i % 6 == 0) b.StrokeChamfer(tile, 6, 4, Rgba8::Hex(0x36D7FF));
    }
    for (int g = 0; g < 1900; ++g) {
        const float x = 180.0f + float(g % 95) * 17, y = 190.0f + float(g / 95) * 44;
        b.DrawImage(atlas, x, y, 16, 28, Rgba8::Hex(0xF5F7FF), 0.1f, 0.1f, 0.2f, 0.2f);
    }
}

void BM_Batch2DMenuFrame(benchmark::State& state) {
    Context& c = Gl();
    for (auto _ : state) {
        Renderer::Device().BindDefaultFramebuffer();
        Renderer::Device().Clear(0.03f, 0.04f, 0.09f, 1);
        c.batch->Begin(1280, 720);
        BuildFrame(*c.batch, c.atlas);
        c.batch->End();
        Renderer::Device().Finish(); // software GL rasterises on its own threads: wait for the pixels
        c.window->SwapBuffers();
    }
    const RenderStats stats = Renderer::LastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = double(stats.triangles);
    state.counters["stateChanges"] = stats.stateChanges;
}
BENCHMARK(BM_Batch2DMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Batch2DSubmitOnly(benchmark::State& state) {
    Context& c = Gl();
    for (auto _ : state) {
        c.batch->Begin(1280, 720);
        c.batch->SetScissor(0, 0, 0, 0); // nothing reaches the pixels: geometry, upload and draw calls only
        BuildFrame(*c.batch, c.atlas);
        c.batch->End();
    }
    state.counters["drawCalls"] = c.batch->stats().drawCalls;
}
BENCHMARK(BM_Batch2DSubmitOnly)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
