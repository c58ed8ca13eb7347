// AppController: prepares the profile once per launch and writes the last counters when the
// application quits. It is made by the main menu on the first scene and survives every scene change.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

#include <cstdint>
#include <string>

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

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    /// Loads the stored profile, or creates it when none exists, and reports unreadable records once.
    static void PrepareProfile();
    bool signInAsked = false;
};
