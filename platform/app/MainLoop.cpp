// MainLoop: the order of one frame, the virtual and real clocks, pacing and the quit sequence.
#include "platform/app/MainLoop.h"

#include "platform/app/FramePacer.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Time.h"
#include "platform/input/InputLog.h"

#include <chrono>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr std::int64_t nsPerSecond = 1'000'000'000;

struct LoopState {
    bool quitRequested = false;
    bool hasQuit = false;
    // Virtual clock: frame k ends at baseNs + (k - baseFrame) * 1e9 / rate, so 1/60 s frames add up
    // exactly; the base moves when the rate changes. On the real clock it adds up the frames' times too
    // (the real time of a logged run).
    std::int64_t virtualNs = 0;
    std::int64_t baseNs = 0;
    std::int64_t baseFrame = 0;
    std::int64_t frames = 0;
    int rate = 0;
    // Real clock.
    bool realStarted = false;
    SteadyClock::time_point start, frameStart;
    FramePacer pacer;
};

LoopState state;

int FrameRate() {
    return Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
}

double VirtualNow() {
    return double(state.virtualNs) / double(nsPerSecond);
}
double RealNow() {
    return state.realStarted ? std::chrono::duration<double>(SteadyClock::now() - state.start).count() : 0.0;
}

std::int64_t VirtualFrameDelta() {
    int rate = FrameRate();
    if (rate != state.rate) {
        state.rate = rate;
        state.baseNs = state.virtualNs;
        state.baseFrame = state.frames;
    }
    std::int64_t end = state.baseNs + (state.frames + 1 - state.baseFrame) * nsPerSecond / rate;
    return end - state.virtualNs;
}

std::int64_t RealFrameDelta() {
    SteadyClock::time_point now = SteadyClock::now();
    if (!state.realStarted) {
        // The first frame counts as one nominal frame, so that it runs its fixed steps like the others.
        state.realStarted = true;
        state.start = now;
        state.frameStart = now;
        lifecycle::SetRealtimeSource(&RealNow);
        return nsPerSecond / FrameRate();
    }
    std::int64_t delta = std::chrono::duration_cast<std::chrono::nanoseconds>(now - state.frameStart).count();
    state.frameStart = now;
    return delta;
}

void Pace() {
    if (MainLoop::paceFrames) state.pacer.Wait(Time::targetFrameRate);
}

void QuitSequence() {
    lifecycle::SendApplicationQuit();
    lifecycle::TearDownScenes();
    state.hasQuit = true;
}

struct FixedStepGuard {
    ~FixedStepGuard() { lifecycle::EndFixedStep(); }
};

} // namespace

bool MainLoop::RunFrame() {
    if (state.hasQuit) return false;
    bool virtualClock = clock == Clock::Virtual;
    // A logged run's real time is the sum of its frames' times, as on the virtual clock, so that routines
    // waiting real seconds resume in the same frames when the log is played back.
    const bool replaying = InputLog::replaying();
    const bool logged = replaying || InputLog::recording();
    if (virtualClock) lifecycle::SetRealtimeSource(&VirtualNow);

    // 1. Input.
    if (pollEvents) pollEvents();
    // 2. Clock: a replayed frame lasts what it lasted when it was recorded.
    std::int64_t delta = replaying ? 0 : virtualClock ? VirtualFrameDelta() : RealFrameDelta();
    if (logged) {
        delta = InputLog::FrameDelta(delta);
        lifecycle::SetRealtimeSource(&VirtualNow);
    }
    lifecycle::BeginFrame(delta);
    // 3. Fixed steps.
    while (lifecycle::BeginFixedStep()) {
        FixedStepGuard guard;
        lifecycle::RunFixedUpdate();
        if (physicsStep) physicsStep(Time::deltaTime());
        if (physicsCallbacks) physicsCallbacks();
        lifecycle::ResumeFixedUpdateRoutines();
    }
    // 4. The frame.
    lifecycle::RunStarts();
    lifecycle::RunUpdates();
    lifecycle::ResumeFrameRoutines();
    lifecycle::RunLateUpdates();
    // 5. Scene loads.
    lifecycle::ProcessSceneChanges();
    // 6. Rendering and the end of the frame.
    if (render) render();
    lifecycle::ResumeEndOfFrameRoutines();
    lifecycle::ProcessDestroys();
    // 7. Present, then pace or advance the virtual clock.
    if (present) present();
    ++state.frames;
    state.virtualNs += delta;
    if (!virtualClock) Pace();
    // The logged frame is complete; a replay whose log is done (or bad) ends the run here.
    if (logged && !InputLog::EndFrame()) state.quitRequested = true;

    if (state.quitRequested) {
        QuitSequence();
        return false;
    }
    return true;
}

int MainLoop::Run(int maxFrames) {
    int frames = 0;
    while (!state.hasQuit && (maxFrames < 0 || frames < maxFrames)) {
        ++frames;
        if (!RunFrame()) return frames;
    }
    if (!state.hasQuit) {
        state.quitRequested = true;
        QuitSequence();
    }
    return frames;
}

void MainLoop::RequestQuit() {
    state.quitRequested = true;
}
bool MainLoop::quitRequested() {
    return state.quitRequested;
}
bool MainLoop::hasQuit() {
    return state.hasQuit;
}

void MainLoop::Reset() {
    lifecycle::Reset();
    pollEvents = nullptr;
    physicsStep = nullptr;
    physicsCallbacks = nullptr;
    render = nullptr;
    present = nullptr;
    clock = Clock::Virtual;
    paceFrames = true;
    state = LoopState();
    lifecycle::SetRealtimeSource(&VirtualNow);
}

} // namespace platform
