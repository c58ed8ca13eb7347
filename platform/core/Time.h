// Time: the game clock. Scaled time runs at timeScale x real time and drives fixed steps, routine waits
// in seconds and delayed destruction; unscaled time is the real (or headless virtual) frame time.
// Inside a fixed step, deltaTime() is the step and time() the fixed time. All values are seconds; the
// clock counts integer nanoseconds (no drift) and takes fixed steps and waits to the microsecond.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    /// Scaled seconds per real second (>= 0). 0 pauses fixed steps and scaled waits; Update still runs.
    static inline float timeScale = 1.0f;
    /// The fixed step in scaled seconds (> 0). The game sets 0.014.
    static inline float fixedDeltaTime = 0.02f;
    /// The most scaled time one frame may add (a long stall does not run hundreds of fixed steps).
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames per second the loop paces to; -1 = uncapped (headless frames then last 1/60 s).
    static inline int targetFrameRate = -1;

    /// Scaled duration of this frame; the fixed step inside FixedUpdate.
    static float deltaTime();
    /// Real duration of this frame (virtual in headless runs), not scaled.
    static float unscaledDeltaTime();
    /// Scaled time at the start of this frame (the fixed time inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    /// Real time at the start of this frame since the loop began.
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    /// Scaled time of the latest fixed step: fixedStepCount steps of their fixedDeltaTime each.
    static float fixedTime();
    /// Fixed steps run since the loop began.
    static std::int64_t fixedStepCount();
    /// Frames begun since the loop began (the first frame is 1).
    static int frameCount();
    /// True while FixedUpdate, the physics step and its callbacks run.
    static bool inFixedTimeStep();
    /// Real seconds since the loop began, read now (virtual clock in headless runs).
    static double realtimeSinceStartup();

    /// Back to the defaults above, with every clock at zero (MainLoop::Reset).
    static void Reset();
};

} // namespace platform
