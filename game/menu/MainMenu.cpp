#include "game/menu/MainMenu.h"

#include "game/catalogue/RequirementLevelAssigner.h"
#include "game/catalogue/Stock.h"
#include "game/core/AppController.h"
#include "game/core/Library.h"
#include "game/core/Scene.h"
#include "game/core/SoundController.h"
#include "game/input/EventController.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"

namespace MainMenu {

void MainMenu::Start() {
    if (Scene::IsFirstScene()) {
        platform::Instantiate(AppController::Template());
        TellProfileRepairs(AppController::ProfileLoadReport());
        // Keys and the gamepad do not move through the menu while a touch scheme is selected.
        if (Preference::IsTouchControl()) InputUI::EventController::Lock();
        if (Library::stock) RequirementLevelAssigner::Assign(Library::stock->cars);
        if (Library::sound) Library::sound->EnableMusic(Preference::music == Preference::Music::Enabled);
        Progress::LoadLeftDailyRewards();
        Progress::SetLeftDailyRewards(Storage::Get(StringCell::LastPlayed), [this] { UpdateDailyRewards(); });
    }
    UpdateDailyRewards();
    platform::Time::targetFrameRate = menuFrameRate;
}

void MainMenu::TellProfileRepairs(const LoadReport& report) {
    if (!report.SetAside()) return;
    bool replaced = false;
    for (const LoadReport::Entry& entry : report.unreadable)
        replaced = replaced || !entry.backupKey.empty();
    AppController::Notify(replaced
                              ? "Part of your profile could not be read and was started again; the old "
                                "copy was kept"
                              : "Part of your profile was damaged and has been repaired; the old copy was "
                                "kept",
                          replaced ? Toast::Kind::Error : Toast::Kind::Information);
}

void MainMenu::UpdateDailyRewards() {
    dailyRewardsText = "Daily rewards: " + std::to_string(Progress::leftDailyRewards);
}

} // namespace MainMenu
