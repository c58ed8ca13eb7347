// A section's world as a race sees it. BM_BuildTrackWorld: the layout, every mesh and the three
// colliders (their Bullet shapes are made by one physics step), for a section and for a route three
// sections long. BM_TrackRaceView: 1280x720 frames of a chase camera (3 units behind, 1.2 up, looking
// ahead) flown along the whole section at top speed: mean and worst 1 % frame time, triangles and draw
// calls after culling (the most of any frame). Run it with LP_NUM_THREADS=2 for two rendering threads.
// ZARN_TRACK_SHOTS=<folder> writes screenshots of each stretch at a few places along it.
//
// The stretches are the shipped maps' (the generator's roads from content/maps.json): every section and
// full route is built; the race view flies section A of map 0 (forest), 3 (canyon) and 6 (night).
#include "bench/OffscreenWindow.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/track/MapRoads.h"
#include "game/track/TrackWorld.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace platform;

namespace {

/// The shipped maps' roads (the generator from the catalogue), built once.
bool Roads() {
    static const bool built = [] {
        auto catalogue = LoadCatalogue("content");
        if (!catalogue) {
            std::fprintf(stderr, "%s (run from the repository)\n", catalogue.error().c_str());
            return false;
        }
        if (Status roads = MapRoads::Build(catalogue->maps); !roads) {
            std::fprintf(stderr, "%s\n", roads.error().c_str());
            return false;
        }
        return true;
    }();
    return built;
}

/// One section per land for the race view: map 0 (forest), 3 (canyon), 6 (night), section `section`.
struct Viewed {
    std::string name;
    TrackSection section;
};
Viewed ViewedSection(int land, int section) {
    static const char* names[] = {"forest", "canyon", "night"};
    return {std::string(names[land]) + "-map" + std::to_string(land * 3) + "ABCF"[section],
            MapRoads::Section(land * 3, section)};
}

struct Built {
    Transform* root = nullptr;
    Transform* downhill = nullptr;
    Transform* uphill = nullptr;
    TrackWorld world;
};

Built Build(const TrackSection& section) {
    Built b;
    b.root = &GameObject::Create("Map").transform();
    Transform& down = GameObject::Create("Downhill", b.root).transform();
    Transform& up = GameObject::Create("Uphill", b.root).transform();
    b.downhill = &down, b.uphill = &up;
    b.world = BuildTrackWorld(section, *b.root, down, up);
    return b;
}

void BM_BuildTrackWorld(benchmark::State& state) {
    if (!Roads()) {
        state.SkipWithError("no roads");
        return;
    }
    const int map = int(state.range(0)), part = int(state.range(1));
    const TrackSection section = MapRoads::Section(map, part);
    state.SetLabel("map " + std::to_string(map) + " " +
                   (part == 3 ? "full route" : std::string(1, "ABC"[part])));
    int drawn = 0, solid = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MainLoop::Reset();
        PhysicsWorld::Reset();
        state.ResumeTiming();
        Built b = Build(section);
        PhysicsWorld::Instance().Step(0.014f); // makes the colliders' shapes
        drawn = b.world.drawnTriangles, solid = b.world.colliderTriangles;
    }
    state.counters["length"] = section.Length();
    state.counters["drawn_triangles"] = drawn;
    state.counters["collider_triangles"] = solid;
    MainLoop::Reset();
    PhysicsWorld::Reset();
}
BENCHMARK(BM_BuildTrackWorld)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

/// The land's light as the race would set it (for these frames and pictures only).
void Light(int land, Camera& camera, Transform& eye) {
    RenderSettings::fog = true;
    if (land == 2) {
        RenderSettings::ambientLight = {0.10f, 0.12f, 0.2f, 1};
        RenderSettings::ambientIntensity = 1.84f;
        RenderSettings::fogColor = {0, 0, 0, 1};
        RenderSettings::fogStartDistance = 0;
        RenderSettings::fogEndDistance = 40;
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0.02f, 0.03f, 0.08f, 1};
        camera.farClipPlane = 40;
        if (std::getenv("ZARN_NO_HEAD")) return;
        auto& head = GameObject::Create("HeadLight", &eye).AddComponent<platform::Light>();
        head.type = LightType::Spot;
        head.range = 30;
        head.spotAngle = 70;
        head.intensity = 2.2f;
        head.color = {1, 0.95f, 0.85f};
        head.transform().SetLocalPosition({0, -0.6f, 1.5f});
        head.transform().SetLocalEulerAngles({8, 0, 0});
        return;
    }
    RenderSettings::ambientLight = land == 1 ? Color{0.56f, 0.46f, 0.42f, 1} : Color{0.44f, 0.49f, 0.52f, 1};
    RenderSettings::ambientIntensity = 1;
    RenderSettings::skyZenithColor =
        land == 1 ? Color{0.30f, 0.52f, 0.84f, 1} : Color{0.30f, 0.54f, 0.86f, 1};
    RenderSettings::skyHorizonColor =
        land == 1 ? Color{0.92f, 0.80f, 0.66f, 1} : Color{0.76f, 0.85f, 0.90f, 1};
    RenderSettings::fogColor = RenderSettings::skyHorizonColor;
    // Below the horizon the sky shows the haze: the valley beyond the far plane reads as distance.
    RenderSettings::skyGroundColor = RenderSettings::skyHorizonColor;
    RenderSettings::fogStartDistance = 60;
    RenderSettings::fogEndDistance = 200;
    camera.farClipPlane = 200;
    auto& sun = GameObject::Create("Sun").AddComponent<platform::Light>();
    sun.transform().SetEulerAngles({48, 35, 0});
    sun.color = {1, 0.96f, 0.88f};
    sun.intensity = 0.95f;
}

/// The chase camera for a car at sample i of the travel order: 3 units behind it along the road (a chase
/// camera trails the car's path), 1.2 above the car, looking 12 units ahead.
void Chase(Transform& eye, const std::vector<RoadSample>& travel, int i) {
    const int n = int(travel.size());
    const RoadSample& behind = travel[std::size_t(std::clamp(i - 6, 0, n - 1))];
    const RoadSample& s = travel[std::size_t(std::clamp(i, 0, n - 1))];
    const RoadSample& ahead = travel[std::size_t(std::clamp(i + 24, 0, n - 1))];
    Vector3 back = behind.position;
    if (i < 6) back = s.position - s.Forward() * 3; // before the start: straight back
    eye.SetPosition(back + Vector3{0, 0.3f + 1.2f, 0});
    eye.LookAt(ahead.position + Vector3{0, 0.4f, 0});
}

void BM_TrackRaceView(benchmark::State& state) {
    if (!Roads()) {
        state.SkipWithError("no roads");
        return;
    }
    const Viewed stretch = ViewedSection(int(state.range(0)), int(state.range(2)));
    const bool uphill = state.range(1) != 0;
    state.SetLabel(stretch.name + (uphill ? " uphill" : " downhill"));
    Window& window = zarn::bench::SharedWindowWithFonts();
    MainLoop::Reset();
    PhysicsWorld::Reset();
    RenderSettings::Reset();
    Screen::width = window.drawableWidth();
    Screen::height = window.drawableHeight();
    Built b = Build(stretch.section);
    // As at the race's start: the other direction's objects are gone.
    (uphill ? b.downhill : b.uphill)->gameObject().SetActive(false);
    auto& eye = GameObject::Create("Camera");
    auto& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = 60;
    Light(stretch.section.land, camera, eye.transform());
    const std::vector<RoadSample> travel = uphill ? stretch.section.Reversed() : stretch.section.samples;
    const int frames = int(travel.size());

    // ZARN_TRACK_HIDE=<prefix> leaves out the renderers whose name starts with it (which part is that?).
    if (const char* hide = std::getenv("ZARN_TRACK_HIDE"))
        for (GameObject* chunk : b.world.chunkObjects)
            for (int k = 0; k < chunk->transform().childCount(); ++k) {
                GameObject& part = chunk->transform().GetChild(k).gameObject();
                if (part.name.starts_with(hide)) part.SetActive(false);
            }
    if (const char* folder = std::getenv("ZARN_TRACK_SHOTS")) {
        for (float at : {0.0f, 0.18f, 0.37f, 0.55f, 0.74f, 0.92f}) {
            Chase(eye.transform(), travel, int(at * float(frames - 1)));
            Renderer::RenderCameras();
            const std::string path = std::string(folder) + "/" + stretch.name + (uphill ? "-up-" : "-down-") +
                                     std::to_string(int(at * 100)) + ".png";
            if (Status saved = window.SaveScreenshot(path); !saved)
                std::fprintf(stderr, "%s\n", saved.error().c_str());
            window.SwapBuffers();
        }
    }

    // Every frame one sample (0.5 units) further: 25 units/s at 50 frames per second.
    std::vector<double> times;
    times.reserve(std::size_t(frames));
    long long triangles = 0, triangleSum = 0;
    int draws = 0, frame = 0;
    long long drawSum = 0;
    for (auto _ : state) {
        Chase(eye.transform(), travel, frame);
        const auto t0 = std::chrono::steady_clock::now();
        Renderer::RenderCameras();
        Renderer::Device().Finish();
        window.SwapBuffers();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        const RenderStats stats = Renderer::LastFrameStats();
        triangles = std::max(triangles, stats.triangles);
        triangleSum += stats.triangles, drawSum += stats.drawCalls;
        draws = std::max(draws, stats.drawCalls);
        frame = (frame + 1) % frames;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    const std::size_t worstCount = std::max<std::size_t>(1, sorted.size() / 100);
    double worst = 0;
    for (std::size_t k = sorted.size() - worstCount; k < sorted.size(); ++k)
        worst += sorted[k];
    state.counters["mean_ms"] = sum / double(times.size());
    state.counters["worst1pct_ms"] = worst / double(worstCount);
    state.counters["max_triangles"] = double(triangles);
    state.counters["max_draw_calls"] = draws;
    state.counters["mean_triangles"] = double(triangleSum) / double(times.size());
    state.counters["mean_draw_calls"] = double(drawSum) / double(times.size());
    MainLoop::Reset();
    PhysicsWorld::Reset();
    RenderSettings::Reset();
}
// Each run flies the whole section at least once (a frame per sample).
// Land (0 forest, 1 canyon, 2 night), direction (0 downhill, 1 uphill), section (0-2 A-C).
BENCHMARK(BM_TrackRaceView)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0}})
    ->Iterations(1400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
