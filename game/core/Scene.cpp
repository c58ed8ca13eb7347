/*
 * Switches scenes through the platform's scene manager and keeps current and IsLoading in step,
 * with failures either logged by Report or returned by TryLoad.
 */
#include "game/core/Scene.h"

#include "game/core/AppServices.h"
#include "platform/core/SceneManager.h"
#include "platform/os/Log.h"

SceneName Scene::current = SceneName::Editor;
bool Scene::IsLoading = false;

namespace {
void Report(const platform::Status& status) {
    if (!status) platform::Log::Error("scene load: " + status.error());
}
} // namespace

void Scene::Load(SceneName scene) {
    Report(TryLoad(scene));
}

platform::Status Scene::TryLoad(SceneName scene) {
    // Kept for the way back: current is changed before the load, so code that runs during
    // LoadScene reads the new scene.
    const SceneName before = current;
    current = scene;
    platform::Status status = platform::SceneManager::LoadScene(static_cast<int>(scene), platform::LoadSceneMode::Single);
    if (!status) {
        current = before; // nothing was switched
        return status;
    }
    // Reached only after a successful load. The hook is empty while no SoundController is
    // registered.
    if (AppServices::playSceneMusic) AppServices::playSceneMusic(scene);
    return status;
}

void Scene::Load(SceneName scene, SceneLoadMode mode) {
    current = scene;
    Report(platform::SceneManager::LoadScene(static_cast<int>(scene), mode == SceneLoadMode::Additive
                                                                          ? platform::LoadSceneMode::Additive
                                                                          : platform::LoadSceneMode::Single));
}

// The flag is raised before the load, so a set-up that runs inside LoadScene can still clear it.
void Scene::LoadAdditive(int sceneId) {
    IsLoading = true;
    Report(platform::SceneManager::LoadScene(sceneId, platform::LoadSceneMode::Additive));
}

void Scene::LoadAdditive(const std::string& sceneName) {
    IsLoading = true;
    Report(platform::SceneManager::LoadScene(sceneName, platform::LoadSceneMode::Additive));
}

void Scene::Reset() {
    current = SceneName::Editor;
    IsLoading = false;
}
