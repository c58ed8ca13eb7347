// Scene: which of the game's scenes is current, switching between them, and the map-loading flag.
#pragma once

#include "game/core/SceneName.h"
#include "platform/core/Result.h"

#include <string>

enum class SceneLoadMode { Single, Additive };

struct Scene {
    static SceneName current; ///< Editor until the first Load
    static bool IsLoading;    ///< true from an additive load until the added map scene's set-up has run

    static bool IsFirstScene() { return current == SceneName::Editor; }
    static bool IsGame() { return current == SceneName::Game; }

    /// Replaces the open scenes with the scene of that build index, then asks for that scene's music.
    static void Load(SceneName scene);
    /// The same, with the outcome: a scene that cannot be loaded leaves the current one (and `current`).
    static platform::Status TryLoad(SceneName scene);
    /// Loads in the given mode without touching the music.
    static void Load(SceneName scene, SceneLoadMode mode);
    /// Adds a map scene to the open ones; IsLoading stays true until its set-up clears it.
    static void LoadAdditive(int sceneId);
    static void LoadAdditive(const std::string& sceneName);

    /// Back to the launch state (tests).
    static void Reset();
};
