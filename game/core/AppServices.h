// AppServices: the calls start-up, quit and scene switching make into subsystems that arrive later
// (the web component, the account service, the sound controller). Each is empty until the subsystem that
// provides it installs it, and an empty one is skipped: nothing pretends to have happened.
#pragma once

#include "game/core/SceneName.h"

#include <functional>

struct AppServices {
    /// The web component: abort every open connection (first step of the quit sequence).
    static inline std::function<void()> abortWebConnections;
    /// The account service: sign the saved account in (the application controller's first frame).
    static inline std::function<void()> signInSavedAccount;
    /// The sound controller: play the music of the scene just switched to.
    static inline std::function<void(SceneName)> playSceneMusic;
};
