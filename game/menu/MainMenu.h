// MainMenu: the controller of the menu scene. On the first scene of a run it starts the application
// (the application controller, the skins' level requirements) and renews the daily rewards; on every
// visit it shows the daily-reward counter and runs the menu at 30 frames per second.
#pragma once

#include "game/persistence/LoadReport.h"
#include "platform/core/Component.h"

#include <string>

namespace MainMenu {

class MainMenu : public platform::Component {
public:
    /// The menu's frame rate (its screens change rarely; an idle menu must cost next to nothing).
    static constexpr int menuFrameRate = 30;

    void Start() override;
    /// Tells the player once, on the toast, when loading the profile kept something aside (a record
    /// mended, or one replaced by a fresh record); nothing when the profile read cleanly.
    static void TellProfileRepairs(const LoadReport& report);
    /// Writes "Daily rewards: " and the number left into the counter.
    void UpdateDailyRewards();
    /// The counter's current text.
    const std::string& DailyRewardsText() const { return dailyRewardsText; }

private:
    std::string dailyRewardsText;
};

} // namespace MainMenu
