// Lifecycle: the steps of a frame, for the main loop (platform/app/MainLoop) only. Each function runs one
// step over every live object; MainLoop calls them in the order written in docs/lifecycle.md.
#pragma once

#include <cstdint>

namespace platform::lifecycle {

/// Step 2: a frame begins; `realDeltaNs` is its real (or virtual) duration in nanoseconds.
void BeginFrame(std::int64_t realDeltaNs);
/// Step 3: takes one fixed step out of the accumulator if it holds a whole one; then the clock reads
/// fixed time until EndFixedStep.
bool BeginFixedStep();
/// Step 3: Start for components not yet started, then FixedUpdate of every enabled component.
void RunFixedUpdate();
/// Step 3: routines waiting for the physics step.
void ResumeFixedUpdateRoutines();
void EndFixedStep();
/// Step 4: Start for components not yet started.
void RunStarts();
void RunUpdates();
/// Step 4: routines waiting a frame, seconds or a condition.
void ResumeFrameRoutines();
void RunLateUpdates();
/// Step 5: scene loads and unloads asked for during the frame.
void ProcessSceneChanges();
/// Step 6: routines waiting for the end of the frame.
void ResumeEndOfFrameRoutines();
/// Step 6: destroys that are due (deferred ones, and delayed ones whose scaled time has come).
void ProcessDestroys();
/// Quit: OnApplicationQuit on every awake component, in creation order.
void SendApplicationQuit();
/// Destroys every object of every scene, the kept ones too (OnDisable, OnDestroy), and unloads the scenes.
void TearDownScenes();
/// Everything back to a fresh start: scenes torn down, registry, routines and queues emptied, Time,
/// Screen and Random to their defaults.
void Reset();

/// Real seconds of the clock the loop keeps (for Time::realtimeSinceStartup).
void SetRealtimeSource(double (*now)());

} // namespace platform::lifecycle
