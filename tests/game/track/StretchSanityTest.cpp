// The test stretches themselves start at the origin heading +Z and keep clear of themselves: no two
// samples more than 40 units apart along the road closer than 9 units (the generator keeps 12; the
// hand-made hairpins come a little nearer, which the world must bear too).
#include "tests/game/track/TestStretches.h"

#include <gtest/gtest.h>

TEST(TestStretches, KeepTheClearanceRuleAndStartAtTheOrigin) {
    for (const auto& [name, section] : tracktest::AllStretches()) {
        SCOPED_TRACE(name);
        ASSERT_GT(section.samples.size(), 100u);
        EXPECT_EQ(section.samples[0].position, platform::Vector3::zero);
        EXPECT_EQ(section.samples[0].heading, 0.0f);
        float closest = 1e9f;
        for (std::size_t i = 0; i < section.samples.size(); i += 2)
            for (std::size_t j = i + 81; j < section.samples.size(); j += 2) {
                const auto d = section.samples[i].position - section.samples[j].position;
                closest = std::min(closest, std::hypot(d.x, d.z));
            }
        EXPECT_GE(closest, 9.0f);
    }
}
