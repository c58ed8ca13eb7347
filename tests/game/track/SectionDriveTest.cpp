// The bot drives real sections of every land on the real car physics: it finishes, stays on the road,
// never sinks through it and never stalls.
#include "tests/game/track/SectionDrive.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int map;
    bool uphill;
    int section;
};

class SectionDrive : public testing::TestWithParam<Case> {};

TEST_P(SectionDrive, TheBotFinishesOnTheRoad) {
    const Case c = GetParam();
    const tracktest::DriveResult r = tracktest::Drive(c.map, c.uphill, c.section);
    EXPECT_TRUE(r.finished) << "after " << r.steps * 0.014f << " s";
    EXPECT_LT(r.maxOffset, 2.9f);    // the 4-unit road and its shoulder
    EXPECT_GT(r.lowest, -0.3f);      // never below the road surface
    EXPECT_LT(r.longestStall, 1.5f); // never stuck (the start from rest takes a moment)
    EXPECT_GT(r.score, 20000);
    EXPECT_LT(r.score, 70000); // near the 30 to 50 s the road was shaped for
}

INSTANTIATE_TEST_SUITE_P(Lands, SectionDrive,
                         testing::Values(Case{0, false, 0},  // forest, downhill A
                                         Case{4, true, 1},   // canyon, uphill B
                                         Case{7, false, 2}), // night, downhill C
                         [](const testing::TestParamInfo<Case>& info) {
                             return "Map" + std::to_string(info.param.map) +
                                    (info.param.uphill ? "Up" : "Down") + "ABCF"[info.param.section];
                         });

} // namespace
