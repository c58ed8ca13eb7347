// Time: the clock the loop advances (integer nanoseconds), read as float or double seconds.
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace platform {
namespace {
// Every getter below reads the one clock in World through this const reference, so only the loop
// and Reset change it.
const detail::Clock& C() {
    return detail::World::Get().clock;
}
constexpr double nsToSeconds = 1e-9;
} // namespace

float Time::deltaTime() {
    // The nanoseconds are scaled as double and narrowed last: 20,000,000 ns gives 0.02f.
    return C().inFixed ? C().fixedStep : float(double(C().scaledDeltaNs) * nsToSeconds);
}
float Time::unscaledDeltaTime() {
    return float(double(C().unscaledDeltaNs) * nsToSeconds);
}
float Time::time() {
    return float(timeAsDouble());
}
double Time::timeAsDouble() {
    // Code shared by FixedUpdate and Update gets the matching clock here.
    return double(C().inFixed ? C().fixedNs : C().scaledNs) * nsToSeconds;
}
float Time::unscaledTime() {
    return float(unscaledTimeAsDouble());
}
double Time::unscaledTimeAsDouble() {
    return double(C().unscaledNs) * nsToSeconds;
}
float Time::fixedTime() {
    return float(double(C().fixedNs) * nsToSeconds);
}
std::int64_t Time::fixedStepCount() {
    return C().fixedSteps;
}
int Time::frameCount() {
    return C().frame;
}
bool Time::inFixedTimeStep() {
    return C().inFixed;
}
double Time::realtimeSinceStartup() {
    // Without a realtime source this falls back to the frame's unscaled time, which stands still
    // within a frame.
    return C().realtime ? C().realtime() : unscaledTimeAsDouble();
}

void Time::Reset() {
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    targetFrameRate = -1;
    // The realtime source is saved because assigning {} clears it along with the counters.
    auto realtime = C().realtime;
    detail::World::Get().clock = {};
    detail::World::Get().clock.realtime = realtime;
}

} // namespace platform
