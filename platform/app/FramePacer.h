// FramePacer: holds a frame loop to a target frame rate by sleeping until each frame's deadline (no busy
// wait, so an idle 30 fps menu costs next to no CPU).
#pragma once

#include <chrono>

namespace platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// Sleeps until one frame period (1 / targetFrameRate s) after the previous deadline. A frame rate <= 0
    /// means uncapped: returns at once. Call once per frame, after presenting.
    void Wait(int targetFrameRate);
    /// Forgets the previous deadline (after a pause, a scene load or a change of frame rate).
    void Reset() { started = false; }

    /// The deadline after `previous` for a frame of `period`. A frame more than one period late restarts the
    /// schedule from `now` instead of rushing the frames it missed.
    static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now,
                                          Clock::duration period);

private:
    Clock::time_point deadline{};
    int rate = 0;
    bool started = false;
};

} // namespace platform
