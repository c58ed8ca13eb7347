// Frame pacing: the deadline schedule (the sleep itself is measured by benchmarks, not tests).
#include "platform/app/FramePacer.h"

#include <gtest/gtest.h>

using platform::FramePacer;
using namespace std::chrono_literals;

TEST(FramePacerTest, DeadlinesKeepTheRateAndNeverBurstAfterAStall) {
    const FramePacer::Clock::time_point t0{};
    const auto period = std::chrono::duration_cast<FramePacer::Clock::duration>(33ms);
    struct Case {
        const char* what;
        FramePacer::Clock::duration now; ///< since the previous deadline
        FramePacer::Clock::duration next;
    } cases[] = {
        {"early: the next slot", 10ms, period},
        {"a little late: the slot stays, so the average rate holds", 40ms, period},
        {"a whole frame late: restart from now", 100ms, 100ms},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::NextDeadline(t0, t0 + c.now, period) - t0, c.next) << c.what;
}
