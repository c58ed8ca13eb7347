// AppController: prepares the profile once per launch and writes the last counters when the
// application quits. It is made by the main menu on the first scene and survives every scene change.
#pragma once

#include "game/persistence/LoadReport.h"
#include "game/ui/Toast.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

class AppController : public platform::Component {
public:
    static constexpr const char* gameName = "Zarn"; ///< the game identifier sent with web requests

    /// Finished application runs (the RunId cell); 0 until the first orderly quit.
    static int RunId();
    static bool FirstRun() { return RunId() == 0; }
    /// The profile version written at the previous quit (the AppVersion cell), 0 if none.
    static std::uint8_t Version();
    /// Today's local date, "yyyy-MM-dd".
    static std::string Date();

    /// The template the main menu makes the controller from.
    static const platform::Prefab& Template();

    /// What loading the profile found at this launch (records mended or replaced, originals kept aside).
    static const LoadReport& ProfileLoadReport() { return loadReport; }
    /// Shows a message on the scene's toast: now when the scene has one, otherwise as soon as one is
    /// there; messages that come together are shown one after the other.
    static void Notify(std::string message, Toast::Kind kind);
    /// Messages still waiting for a toast.
    static std::size_t PendingNotices() { return notices.size(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    /// The quit sequence: the daily rewards left, the car customisation, the run counter and the profile
    /// version, each written as far as the store lets it (a refused write never stops the others), then
    /// the writes refused earlier in the run are tried once more.
    void OnApplicationQuit() override;

private:
    /// Loads the stored profile, or creates it when none exists; unreadable records are kept aside and
    /// listed in the load report.
    static void PrepareProfile();
    /// Shows the next waiting notice when the scene has a toast and the last one has had its time.
    static void ShowNotices();

    static inline LoadReport loadReport;
    static inline std::deque<std::pair<std::string, Toast::Kind>> notices;
    static inline double lastNoticeAt = -1e9; ///< real time the last notice was shown
    bool signInAsked = false;
};
