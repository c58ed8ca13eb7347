// MainLoop: runs frames in a fixed order (docs/lifecycle.md):
//   1 pollEvents  2 clock  3 fixed steps (FixedUpdate, physicsStep, physicsCallbacks, routines)
//   4 Start, Update, routines, LateUpdate  5 scene loads  6 render, end-of-frame routines, destroys
//   7 present + pacing (real clock) or virtual clock advance (headless).
// Headless runs use a virtual clock: every frame lasts exactly 1/Time::targetFrameRate s (1/60 uncapped).
#pragma once

#include <functional>

namespace platform {

class MainLoop {
public:
    enum class Clock {
        Virtual, ///< headless: frames of exactly 1/targetFrameRate s, no sleeping
        Real,    ///< interactive: the steady clock, paced to targetFrameRate
    };

    /// Which clock frames use (default Virtual). Change it before the first frame.
    static inline Clock clock = Clock::Virtual;
    /// Real clock only: after present(), sleep until the frame's deadline at Time::targetFrameRate
    /// (turn off when present() already waits for the display or paces on its own).
    static inline bool paceFrames = true;

    // Hooks the window, input, physics and render layers fill (empty ones are skipped).
    static inline std::function<void()> pollEvents;       ///< step 1
    static inline std::function<void(float)> physicsStep; ///< step 3, with the fixed step in seconds
    static inline std::function<void()> physicsCallbacks; ///< step 3, trigger and contact callbacks
    static inline std::function<void()> render;           ///< step 6
    static inline std::function<void()> present;          ///< step 7 (swap buffers), both clocks

    /// Runs one frame. Returns false when the application has quit during it (the quit sequence has
    /// then run: OnApplicationQuit on every live component, then every scene torn down).
    static bool RunFrame();
    /// Runs frames until quit, or until maxFrames frames have run (then quits the same orderly way).
    /// Returns the number of frames run.
    static int Run(int maxFrames = -1);
    /// Ends the loop after the current frame.
    static void RequestQuit();
    static bool quitRequested();
    /// True once the quit sequence has run (a Reset starts afresh).
    static bool hasQuit();

    /// Tears everything down and starts fresh: no objects or scenes, an empty scene registry, hooks
    /// cleared, Time, Screen and Random at their defaults, the virtual clock. Tests call it first.
    static void Reset();
};

} // namespace platform
