// FramePacer: deadline arithmetic and the sleep.
#include "platform/app/FramePacer.h"

#include <thread>

namespace platform {

// Deadlines advance by whole periods from the previous deadline, not from the wake-up, so one late
// frame shortens the next sleep. With a 10 ms period and a previous deadline at 0, now = 15 gives
// 10 (no sleep), while now = 25 gives 25.
FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point previous, Clock::time_point now,
                                                       Clock::duration period) {
    Clock::time_point next = previous + period;
    if (now - next > period) next = now; // too far behind: no burst of catch-up frames
    return next;
}

void FramePacer::Wait(int targetFrameRate) {
    const Clock::time_point now = Clock::now();
    if (targetFrameRate <= 0) {
        started = false;
        return;
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    // A first call or a new rate sleeps one whole period from now.
    if (!started || targetFrameRate != rate) {
        started = true;
        rate = targetFrameRate;
        deadline = now + period;
    } else {
        deadline = NextDeadline(deadline, now, period);
    }
    if (deadline > now) std::this_thread::sleep_until(deadline);
}

} // namespace platform
