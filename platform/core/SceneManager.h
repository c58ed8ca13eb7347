// SceneManager: scenes registered by build index and name, loaded at step 5 of the frame (after
// LateUpdate), single (replacing every loaded scene except the objects kept by DontDestroyOnLoad) or
// additive. A loaded scene's objects wake (Awake, OnEnable) when its builder has finished and Start
// before their first update.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Result.h"
#include "platform/core/Scene.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Registers the builder of a scene. Registering the same build index again replaces it.
    static void RegisterScene(int buildIndex, std::string name, Builder build);
    /// Registered scenes (the highest build index + 1 when they are numbered densely).
    static int sceneCountInBuildSettings();

    /// Asks for a load at step 5 of this frame (or the next frame when asked during step 5). Fails at once
    /// for an unknown index or name.
    static Status LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static Status LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Asks for an unload at step 5 (OnDisable/OnDestroy of its objects then). Fails for a scene that is
    /// not loaded or the only loaded scene.
    static Status UnloadScene(Scene& scene);

    /// The scene new objects go to (and whose settings apply): the first loaded, or the one set.
    static Scene& GetActiveScene();
    /// Fails (false) for a scene that is not loaded.
    static bool SetActiveScene(Scene& scene);
    /// Loaded scenes (not counting the don't-destroy scene), in load order.
    static int sceneCount();
    static Scene& GetSceneAt(int index);
    /// A loaded scene by name or build index; null if none.
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);

    /// After a scene has been built and its objects woken.
    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    /// After a scene's objects have been destroyed (the scene is still readable during the call).
    static inline Event<Scene&> sceneUnloaded;
};

} // namespace platform
