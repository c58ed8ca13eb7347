// Reachability: the offline setting switches the network off whatever the interfaces say.
#include "platform/os/Reachability.h"

#include "ScopedEnv.h"
#include "platform/os/Settings.h"

#include <gtest/gtest.h>

using platform::NetworkReachability;
using platform::Reachability;
using platform::Settings;

TEST(Reachability, OfflineSettingReportsNoNetwork) {
    ScopedEnv env;
    env.Set("ZARN_OFFLINE", "1");
    ASSERT_TRUE(Settings::Load().ok());
    EXPECT_TRUE(Settings::GetBool("offline"));
    EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);

    env.Set("ZARN_OFFLINE", std::nullopt);
    ASSERT_TRUE(Settings::Load().ok());
    EXPECT_FALSE(Settings::GetBool("offline")); // off by default: the interfaces decide again
}
