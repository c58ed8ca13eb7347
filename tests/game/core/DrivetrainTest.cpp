// The garage's drivetrain texts: the enumerator names without underscores.
#include "game/core/Drivetrain.h"

#include <gtest/gtest.h>

namespace {

TEST(Drivetrain, NameDropsTheUnderscore) {
    const std::pair<Drivetrain, const char*> cases[] = {
        {Drivetrain::FF, "FF"}, {Drivetrain::FR, "FR"},    {Drivetrain::MR, "MR"},
        {Drivetrain::RR, "RR"}, {Drivetrain::_4WD, "4WD"},
    };
    for (const auto& [drivetrain, name] : cases)
        EXPECT_EQ(DrivetrainName(drivetrain), name);
}

} // namespace
