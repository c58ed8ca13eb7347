#include "game/core/AppController.h"

#include "game/core/AppServices.h"
#include "game/core/Engine.h"
#include "game/core/Region.h"
#include "game/core/SoundController.h"
#include "game/online/account/MantoAccount.h"
#include "game/online/web/WebServer.h"
#include "game/persistence/Preference.h"
#include "game/persistence/Progress.h"
#include "game/persistence/Storage.h"
#include "game/util/DateUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/os/Log.h"

int AppController::RunId() {
    return Storage::Get(IntCell::RunId);
}

std::uint8_t AppController::Version() {
    return Storage::Get(ByteCell::AppVersion);
}

std::string AppController::Date() {
    return TodayDate();
}

const platform::Prefab& AppController::Template() {
    static const platform::Prefab prefab("AppController", [](platform::GameObject& root) {
        // The web component lives as long as the controller: every request of the run goes through it.
        root.AddComponent<Common::Server::Web::WebServer>();
        // So does the sound controller: music, clicks and the game's one-shot sounds.
        root.AddComponent<SoundController>();
        root.AddComponent<AppController>();
    });
    return prefab;
}

namespace {
void CreateFolders() {
    for (const platform::Status& status :
         {Storage::CreateStructure(), Storage::CreatePath("CarGhost/BuildIn"),
          Storage::CreatePath("CarGhost/Your")})
        if (!status) platform::Log::Error("profile folders: " + status.error());
}
} // namespace

void AppController::PrepareProfile() {
    // The run counter only rises at an orderly quit, so a first run that was killed leaves it at 0 with a
    // profile already stored: the stored progress, not the counter, says whether a profile exists.
    if (RunId() != 0 || Progress::HasStoredProfile()) {
        // A record that cannot be read is kept aside and reported by the loaders themselves; the game goes
        // on with a fresh one.
        (void)Progress::Load();
        (void)Preference::Load();
        // Folders lost since (a cleaned data folder) are made again; files in them are never touched.
        CreateFolders();
    } else {
        Progress::CreateProfile();
        (void)Preference::CreateProfile();
        CreateFolders();
    }
}

void AppController::Awake() {
    platform::Time::timeScale = Engine::timeScale;
    platform::Time::fixedDeltaTime = Engine::fixedDeltaTime;
    PrepareProfile();
    Region::SetMeasure();
    MantoAccount::InstallServices(); // the saved account signs in on the first frame
    platform::Object::DontDestroyOnLoad(gameObject());
}

void AppController::Update() {
    // On the first frame after its creation the saved online account is signed in.
    if (signInAsked) return;
    signInAsked = true;
    if (AppServices::signInSavedAccount) AppServices::signInSavedAccount();
}

void AppController::OnApplicationQuit() {
    if (AppServices::abortWebConnections) AppServices::abortWebConnections();
    Storage::Set(ByteCell::LeftDailyRewards, Progress::leftDailyRewards);
    Preference::SaveCarCustomisation();
    Storage::Increment(IntCell::RunId);
    Storage::Set(ByteCell::AppVersion, Engine::appVersion);
}
