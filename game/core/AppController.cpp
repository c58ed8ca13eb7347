#include "game/core/AppController.h"

#include "game/core/AppServices.h"
#include "game/core/Engine.h"
#include "game/core/Region.h"
#include "game/core/SoundController.h"
#include "game/online/account/MantoAccount.h"
#include "game/online/web/WebServer.h"
#include "game/persistence/Preference.h"
#include "game/persistence/ProfileWrites.h"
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

/// Runs one step of the start-up or quit sequence; a store that cannot even be read (an I/O error) is
/// logged and the next step runs all the same. Refused writes never get here: ProfileWrites keeps them.
template <class F> void Attempt(const char* step, F&& run) {
    try {
        run();
    } catch (const platform::StoreError& error) {
        platform::Log::Error(std::string("profile: ") + step + ": " + error.what());
    }
}

/// Seconds a notice has on the toast before the next one takes it (the toast's hold and fade).
constexpr double noticeSeconds = Toast::holdSeconds + Toast::fadeSeconds;
} // namespace

void AppController::PrepareProfile() {
    loadReport = LoadReport();
    // The run counter only rises at an orderly quit, so a first run that was killed leaves it at 0 with a
    // profile already stored: the stored progress, not the counter, says whether a profile exists.
    Attempt("loading the profile", [] {
        if (RunId() != 0 || Progress::HasStoredProfile()) {
            // A record that cannot be read is kept aside and reported by the loaders themselves; the game
            // goes on with what could be kept, or a fresh one.
            loadReport.Append(Progress::Load());
            loadReport.Append(Preference::Load());
        } else {
            Progress::CreateProfile();
            loadReport.Append(Preference::CreateProfile());
        }
    });
    // Folders lost since (a cleaned data folder) are made again; files in them are never touched.
    CreateFolders();
}

void AppController::Notify(std::string message, Toast::Kind kind) {
    notices.emplace_back(std::move(message), kind);
    ShowNotices();
}

void AppController::ShowNotices() {
    Toast* toast = Toast::Main();
    if (notices.empty() || !toast || !toast->gameObject().activeInHierarchy()) return;
    const double now = platform::Time::realtimeSinceStartup();
    if (now - lastNoticeAt < noticeSeconds && now >= lastNoticeAt) return;
    auto [message, kind] = std::move(notices.front());
    notices.pop_front();
    lastNoticeAt = now;
    toast->Begin(message, kind);
}

void AppController::Awake() {
    platform::Time::timeScale = Engine::timeScale;
    platform::Time::fixedDeltaTime = Engine::fixedDeltaTime;
    notices.clear();
    lastNoticeAt = -1e9;
    // A write the store refuses is kept and retried; the player hears of it once, on the toast.
    ProfileWrites::onFailure = [](const std::string& message) { Notify(message, Toast::Kind::Error); };
    PrepareProfile();
    Region::SetMeasure();
    MantoAccount::InstallServices(); // the saved account signs in on the first frame
    platform::Object::DontDestroyOnLoad(gameObject());
}

void AppController::Update() {
    ShowNotices();
    // On the first frame after its creation the saved online account is signed in.
    if (signInAsked) return;
    signInAsked = true;
    if (AppServices::signInSavedAccount) AppServices::signInSavedAccount();
}

void AppController::OnDestroy() {
    ProfileWrites::onFailure = nullptr;
}

void AppController::OnApplicationQuit() {
    if (AppServices::abortWebConnections) AppServices::abortWebConnections();
    Attempt("daily rewards", [] { Storage::Set(ByteCell::LeftDailyRewards, Progress::leftDailyRewards); });
    Attempt("car customisation", [] { Preference::SaveCarCustomisation(); });
    Attempt("run counter", [] { Storage::Increment(IntCell::RunId); });
    Attempt("profile version", [] { Storage::Set(ByteCell::AppVersion, Engine::appVersion); });
    if (!ProfileWrites::Retry()) {
        std::string keys;
        for (const std::string& key : ProfileWrites::PendingKeys())
            keys += (keys.empty() ? "" : ", ") + key;
        platform::Log::Error("profile: quitting with values the store refused, not saved: " + keys);
    }
}
