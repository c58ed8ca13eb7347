// All 72 sections driven by the bot on the real car physics with each direction's default car: every
// one finishes on the road, and the table of race times is printed (game-time seconds; real time is
// 1 / 0.7 of it). Long: run with `ctest --preset long` (a release build).
#include "tests/game/track/SectionDrive.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

TEST(AllSections, TheBotFinishesEveryOneOnTheRoad) {
    std::printf("%-9s %-8s %-5s %8s %8s %7s %7s\n", "map", "type", "sect", "time s", "offset", "lowest",
                "stall");
    for (int map = 0; map < 9; ++map)
        for (int type = 0; type < 2; ++type)
            for (int section = 0; section < 4; ++section) {
                const tracktest::DriveResult r = tracktest::Drive(map, type == 1, section);
                const std::string name = GameContent::Catalogue().maps[std::size_t(map)].name;
                std::printf("%-9s %-8s %-5c %8.2f %8.2f %7.2f %7.2f%s\n", name.c_str(),
                            type ? "uphill" : "downhill", "ABCF"[section], r.score / 1000.0, r.maxOffset,
                            r.lowest, r.longestStall, r.finished ? "" : "  NOT FINISHED");
                std::fflush(stdout);
                EXPECT_TRUE(r.finished) << name << " " << type << " " << section;
                EXPECT_LT(r.maxOffset, 2.9f) << name << " " << type << " " << section;
                EXPECT_GT(r.lowest, -0.3f) << name << " " << type << " " << section;
                EXPECT_LT(r.longestStall, 1.5f) << name << " " << type << " " << section;
                // Near the 30 to 50 s (full route 90 to 150 s) the roads were shaped for.
                EXPECT_LT(r.score, section == 3 ? 170000 : 65000) << name << " " << type << " " << section;
            }
}

} // namespace
