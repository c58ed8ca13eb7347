// A race-like 3D frame at 1280x720 on the offscreen GL context: ~300 meshes (road, barriers, trees,
// houses, ground) under one directional light with fog and a 100-unit far plane. Reports the time to
// pixels per frame, with and without the mini map's second camera, the submission alone (a tiny target,
// so almost nothing is rasterised), and the frame's draw calls, triangles and state changes.
#include "bench/OffscreenWindow.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace platform;

namespace {

// Builds one lit, foggy road scene on first use and times how long the renderer takes to draw it.
// Both benchmarks share that scene through Build, so each one changes a camera setting before its
// loop and puts it back afterwards. Inside the loop a frame is rendered, finished on the GL side
// and swapped; CPU and wall clock readings taken around the loop then go to Report, which turns
// them into counters. Nothing in the scene moves between iterations, so the frames of one run
// repeat the same work.
struct Scene {
    std::unique_ptr<Window> window;
    // Both cameras are borrowed pointers to components on objects made in Build. They must stay
    // alive for the whole process, so resetting the engine after Build would break later runs.
    Camera* camera = nullptr;
    Camera* miniMap = nullptr;
    int objects = 0;
};

// The mesh and material arrive as shared pointers, so hundreds of objects can use one cube or one
// post. The name is read from the mesh before the pointer is moved into the filter; swapping those
// steps would dereference an empty pointer.
void Place(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 position, Vector3 scale,
           float yaw, int& count) {
    auto& object = GameObject::Create(mesh->name);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    object.transform().SetEulerAngles({0, yaw, 0});
    object.AddComponent<MeshFilter>(std::move(mesh));
    object.AddComponent<MeshRenderer>(std::move(material));
    ++count;
}

std::shared_ptr<Material> Paint(Color color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return m;
}

/// A winding road with barriers on both sides, trees and houses beside it and a ground plane; about a third
/// lies beyond the far plane or behind the camera.
Scene& Build() {
    // The static initialiser runs once, so scene construction is paid on the first call, which
    // both benchmarks make before starting their clocks.
    static Scene scene = [] {
        Scene s;
        // The window comes first because the textures and render target created below need a
        // current GL context.
        s.window = zarn::bench::OpenOffscreenWindow();
        MainLoop::Reset();
        Screen::width = s.window->drawableWidth();
        Screen::height = s.window->drawableHeight();

        RenderSettings::fog = true;
        RenderSettings::fogColor = {0.70f, 0.78f, 0.86f, 1};
        RenderSettings::fogStartDistance = 65;
        // Fog is complete at 80 units, short of the race camera's far plane at 100, so objects are
        // cut off where the haze already hides them.
        RenderSettings::fogEndDistance = 80;
        auto& sun = GameObject::Create("Sun").AddComponent<Light>();
        sun.transform().SetEulerAngles({50, -30, 0});

        std::vector<std::uint8_t> checker(64 * 64 * 4);
        for (int i = 0; i < 64 * 64; ++i) {
            // Squares are 8 texels wide: texel 0 gives 0 + 0, even, so 150; texel 8 gives 1 + 0,
            // odd, so 220; texel 520 (row 8, column 8) gives 1 + 1, even, so 150 again.
            const std::uint8_t v = ((i % 64) / 8 + (i / 64) / 8) % 2 ? 220 : 150;
            checker[std::size_t(i) * 4] = checker[std::size_t(i) * 4 + 1] = checker[std::size_t(i) * 4 + 2] =
                v;
            checker[std::size_t(i) * 4 + 3] = 255;
        }
        auto wall = std::make_shared<Material>();
        auto texture = Texture::Create(64, 64, TextureFormat::Rgba8, checker.data());
        if (texture) wall->mainTexture = std::make_shared<Texture>(std::move(*texture));

        auto cube = MeshPrimitives::Cube(), post = MeshPrimitives::Cylinder(0.1f, 1, 12),
             crown = MeshPrimitives::Sphere(1, 16, 10);
        auto road = Paint({0.30f, 0.30f, 0.32f, 1}), rail = Paint({0.85f, 0.85f, 0.85f, 1}),
             leaves = Paint({0.20f, 0.45f, 0.18f, 1});
        Place(MeshPrimitives::Plane(400, 400, 8), Paint({0.35f, 0.50f, 0.30f, 1}), {0, -0.05f, 100},
              Vector3::one, 0, s.objects);
        for (int i = 0; i < 80; ++i) { // road: 80 segments 2 units apart, curving gently
            // z runs from -10 to 148, well past what the camera at z -16 can reach with its far
            // plane.
            const float z = float(i) * 2 - 10, x = 6 * std::sin(z * 0.03f);
            // The length of 2.05 against a step of 2 overlaps neighbouring segments slightly,
            // which covers gaps along the curve.
            Place(cube, road, {x, 0, z}, {4, 0.1f, 2.05f}, 0, s.objects);
            // Every second segment carries two posts and two rails. Rails are 4 long to span the 4
            // units between them. The total is 80 road pieces, 160 barrier parts, 60 trees and
            // houses and the ground: 301.
            if (i % 2 == 0) {
                Place(post, rail, {x - 2.3f, 0.5f, z}, Vector3::one, 0, s.objects);
                Place(post, rail, {x + 2.3f, 0.5f, z}, Vector3::one, 0, s.objects);
                Place(cube, rail, {x - 2.3f, 0.9f, z}, {0.1f, 0.2f, 4}, 0, s.objects);
                Place(cube, rail, {x + 2.3f, 0.9f, z}, {0.1f, 0.2f, 4}, 0, s.objects);
            }
        }
        for (int i = 0; i < 30; ++i) { // trees and houses on either side
            // An odd i puts the tree 9 units to the right of the road and the house 16 to the
            // left; an even i mirrors them.
            const float z = float(i) * 5 - 5, side = i % 2 ? 1.0f : -1.0f, x = 6 * std::sin(z * 0.03f);
            Place(crown, leaves, {x + side * 9, 2.5f, z}, {1.2f, 1.5f, 1.2f}, 0, s.objects);
            Place(cube, wall, {x - side * 16, 2, z + 2}, {5, 4, 4}, float(i * 17), s.objects);
        }

        auto& eye = GameObject::Create("Race camera");
        eye.transform().SetPosition({0, 2.5f, -16});
        eye.transform().SetEulerAngles({8, 0, 0});
        s.camera = &eye.AddComponent<Camera>();
        s.camera->farClipPlane = 100;

        auto& above = GameObject::Create("Mini map camera");
        above.transform().SetPosition({0, 10, 0});
        above.transform().SetEulerAngles({90, 0, 0});
        s.miniMap = &above.AddComponent<Camera>();
        s.miniMap->clearFlags = CameraClearFlags::SolidColor;
        auto target = RenderTexture::Create(256, 256);
        if (target) s.miniMap->targetTexture = std::make_shared<RenderTexture>(std::move(*target));
        // Starts disabled so that a run draws the second camera only after asking for it.
        s.miniMap->SetEnabled(false);
        return s;
    }();
    return scene;
}

void Report(benchmark::State& state, const Scene& s, double cpu0, double real) {
    // These figures describe the last frame drawn, not an average over the run.
    const RenderStats stats = Renderer::LastFrameStats();
    state.counters["meshes"] = s.objects;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = double(stats.triangles);
    state.counters["stateChanges"] = stats.stateChanges;
    // CPU seconds of the whole process divided by wall seconds: 3 s of CPU over 1.5 s gives 2
    // cores busy.
    state.counters["cores"] =
        (zarn::bench::ProcessCpuSeconds() - cpu0) / real; // software GL rasterises on its own threads
}

void BM_RaceFrame720p(benchmark::State& state) {
    Scene& s = Build();
    s.miniMap->SetEnabled(state.range(0) != 0);
    const double cpu0 = zarn::bench::ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Renderer::RenderCameras();
        Renderer::Device().Finish(); // wait for the pixels
        s.window->SwapBuffers();
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, s, cpu0, real);
    state.counters["fps"] = double(state.iterations()) / real;
    // The scene outlives this run, so the mini map is switched off again to keep it out of the
    // submission benchmark.
    s.miniMap->SetEnabled(false);
}
// Wall time is used because rasterising on other threads would not show in the main thread's CPU
// time.
BENCHMARK(BM_RaceFrame720p)->ArgName("miniMap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RaceFrameSubmitOnly(benchmark::State& state) {
    Scene& s = Build();
    // 16x9 has the same aspect ratio as 1280x720, so the view keeps its shape while the pixel
    // count drops from 921600 to 144.
    auto tiny = RenderTexture::Create(16, 9);
    if (!tiny) {
        state.SkipWithError(tiny.error().c_str());
        return;
    }
    s.camera->targetTexture = std::make_shared<RenderTexture>(std::move(*tiny));
    const double cpu0 = zarn::bench::ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Renderer::RenderCameras();
        Renderer::Device().Finish();
        s.window->SwapBuffers();
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, s, cpu0, real);
    // Gives the shared camera back to the window; otherwise a later full-size run would draw into
    // the tiny target.
    s.camera->targetTexture.reset();
}
BENCHMARK(BM_RaceFrameSubmitOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
