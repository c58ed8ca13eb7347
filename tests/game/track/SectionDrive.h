// SectionDrive: one section driven by the bot in the track sandbox on a fresh engine, headless and
// without drawing, watched every physics step: how far the car strays from the centre line, whether it
// sinks below the road, whether it stalls, and its race time.
#pragma once

#include "game/car/Car.h"
#include "game/core/Info.h"
#include "game/sandbox/TrackSandbox.h"
#include "game/scenes/GameContent.h"
#include "game/track/MapRoads.h"
#include "platform/app/MainLoop.h"
#include "platform/input/Input.h"
#include "platform/os/Application.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tracktest {

struct DriveResult {
    bool finished = false;
    int score = 0;          ///< race time, milliseconds of game time
    float maxOffset = 0;    ///< largest distance of the car's centre from the centre line, level
    float lowest = 1e9f;    ///< lowest height of the car above the nearest road sample
    float longestStall = 0; ///< longest run of steps below 1 unit per second, in seconds of game time
    int steps = 0;
};

inline void FreshEngine() {
    platform::MainLoop::Reset();
    platform::PhysicsWorld::Reset();
    platform::Input::Reset();
    platform::MainLoop::pollEvents = [] {
        platform::Input::BeginFrame();
        platform::Input::EndFrame(0.02f);
    };
    platform::MainLoop::physicsStep = [](float dt) {
        if (platform::PhysicsWorld* world = platform::PhysicsWorld::Existing()) world->Step(dt);
    };
    platform::MainLoop::physicsCallbacks = [] {
        if (platform::PhysicsWorld* world = platform::PhysicsWorld::Existing()) world->SendCallbacks();
    };
}

/// Drives map `map` (`uphill` or not) section `section` with the bot until the finish or `limit` seconds
/// of game time.
inline DriveResult Drive(int map, bool uphill, int section, const std::string& car = {}, float limit = 0) {
    FreshEngine();
    DriveResult r;
    if (GameContent::Catalogue().maps.empty() && !GameContent::Load("content")) return r;
    (void)platform::Font::LoadDefaults();
    TrackSandboxOptions options;
    options.map = std::to_string(map);
    options.uphill = uphill;
    options.section = std::to_string(section);
    options.car = car;
    options.bot = true;
    if (!LoadTrackSandbox(options)) return r;
    for (int i = 0; i < 200 && !(TrackSandbox::instance && TrackSandbox::instance->started); ++i)
        platform::MainLoop::RunFrame();
    TrackSandbox* sandbox = TrackSandbox::instance.get();
    if (!sandbox || !sandbox->started) return r;
    const TrackSection track = MapRoads::Section(map, section);
    const std::vector<RoadSample> line = uphill ? track.Reversed() : track.samples;
    if (limit <= 0) limit = section == 3 ? 450.0f : 150.0f;
    const int maxSteps = int(limit / 0.014f);
    std::size_t near = 0;
    int stall = 0;
    while (!sandbox->Finished() && sandbox->steps < maxSteps) {
        platform::MainLoop::RunFrame();
        const Car* driven = sandbox->CurrentCar();
        if (!driven) break;
        const platform::Vector3 p = driven->transform().position();
        // The nearest sample, searched near the last one (the car moves less than 1 unit a step).
        const std::size_t from = near > 40 ? near - 40 : 0, to = std::min(line.size(), near + 80);
        float best = 1e9f;
        for (std::size_t i = from; i < to; ++i) {
            const platform::Vector3 d = line[i].position - p;
            const float level = d.x * d.x + d.z * d.z;
            if (level < best) best = level, near = i;
        }
        r.maxOffset = std::max(r.maxOffset, std::sqrt(best));
        r.lowest = std::min(r.lowest, p.y - line[near].position.y);
        const float speed = driven->rigidbody ? driven->rigidbody->velocity().magnitude() : 0;
        stall = speed < 1 ? stall + 1 : 0;
        r.longestStall = std::max(r.longestStall, float(stall) * 0.014f);
    }
    r.finished = sandbox->Finished();
    r.score = sandbox->Score();
    r.steps = sandbox->steps;
    platform::MainLoop::Reset();
    platform::PhysicsWorld::Reset();
    platform::Application::ClearQuitRequest();
    return r;
}

} // namespace tracktest
