// SceneManager: the registry of scene builders and the loads and unloads done at step 5 of the frame.
#include "platform/core/SceneManager.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

namespace platform {

using detail::World;

// ---- World: scenes -----------------------------------------------------------------------------

Scene& World::NewScene(std::string name, int buildIndex) {
    // Each scene has its own allocation, so a Scene& stays valid when the vector grows.
    scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), buildIndex, nextSceneHandle++)));
    return *scenes.back();
}

Scene& World::CreationScene() {
    // The scene being built wins over the active one, so objects made by an additive load's
    // builder land in the new scene.
    if (buildingScene) return *buildingScene;
    if (!activeScene) {
        // Objects made before any scene load (tools, tests) live in an empty, unnamed scene.
        activeScene = scenes.empty() ? &NewScene("", -1) : scenes.front().get();
    }
    return *activeScene;
}

void World::MoveToScene(GameObject& object, Scene& scene) {
    if (object.owningScene == &scene) return;
    Transform& t = object.transform();
    // Only root objects are listed in a scene's `roots`. A child just gets its owner changed,
    // along with all its descendants, in the loop below.
    if (!t.parentTransform) {
        std::erase(object.owningScene->roots, &object);
        scene.roots.push_back(&object);
    }
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->owningScene = &scene;
        for (Transform* c : g->transform().children)
            stack.push_back(&c->gameObject());
    }
}

void World::KeepAcrossLoads(GameObject& object) {
    if (!keptScene) keptScene = std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", -1, 0));
    // The whole tree moves, starting from the object's topmost ancestor. `keptScene` is held
    // outside `scenes`, so a Single load, which empties that list, does not touch it.
    MoveToScene(object.transform().root().gameObject(), *keptScene);
}

void World::LoadNow(int buildIndex, LoadSceneMode mode) {
    auto it = registry.find(buildIndex);
    if (it == registry.end()) return; // unregistered since the request
    Scene& scene = NewScene(it->second.name, buildIndex);
    // Set before the builder runs, so a builder that asks for the active scene during a Single
    // load gets the new one. An additive load takes over only when no scene is active.
    if (mode == LoadSceneMode::Single || !activeScene) activeScene = &scene;
    Scene* outer = buildingScene;
    buildingScene = &scene;
    {
        detail::BuildScope scope;
        if (it->second.build) it->second.build(scene);
        // Restored while `scope` is still alive, so objects created as the scope closes go to the
        // outer scene, or to the active one if there is none.
        buildingScene = outer;
    }
    SceneManager::sceneLoaded.Invoke(scene, mode);
}

void World::UnloadNow(Scene& scene) {
    // Roots in order; objects made by OnDestroy callbacks meanwhile go too (a few rounds at most).
    for (int round = 0; round < 8 && !scene.roots.empty(); ++round) {
        // Destroying a root edits `scene.roots` and may take other roots with it, so the loop
        // walks a copy of weak references and skips those that have gone.
        std::vector<Ref<GameObject>> roots(scene.roots.begin(), scene.roots.end());
        for (auto& r : roots)
            if (r) DestroyObjectNow(*r);
    }
    assert(scene.roots.empty() && "objects keep being created while their scene unloads");
    scene.loaded = false;
    // Listeners run while the scene still exists and can read its name and handle, though
    // isLoaded() is already false.
    SceneManager::sceneUnloaded.Invoke(scene);
    // Searched after the callbacks, since a scene added by one of them could have invalidated an
    // earlier iterator.
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (activeScene == &scene) activeScene = nullptr;
    std::unique_ptr<Scene> gone = std::move(*it);
    scenes.erase(it);
    // The oldest remaining scene takes over. After the last one goes, `activeScene` stays null
    // until LoadNow or CreationScene sets it.
    if (!activeScene && !scenes.empty()) activeScene = scenes.front().get();
}

void World::ProcessSceneRequests() {
    std::vector<SceneRequest> requests;
    requests.swap(sceneRequests); // asked for from here on: next frame
    for (const SceneRequest& r : requests) {
        if (r.unload) {
            // Matched by handle because an earlier request in this batch may already have freed
            // the scene.
            auto it = std::find_if(scenes.begin(), scenes.end(),
                                   [&](const auto& s) { return s->handle() == r.handle; });
            // The count is checked again here: with two scenes loaded, requests to unload both
            // pass UnloadScene, but the second is skipped once one scene is left.
            if (it != scenes.end() && scenes.size() > 1) UnloadNow(**it);
            continue;
        }
        // Everything is unloaded, newest first, before the new scene is built, so old and new
        // objects of ordinary scenes do not coexist.
        if (r.mode == LoadSceneMode::Single)
            while (!scenes.empty())
                UnloadNow(*scenes.back());
        LoadNow(r.buildIndex, r.mode);
    }
    CompactDispatch();
}

// ---- SceneManager ------------------------------------------------------------------------------

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder build) {
    assert(buildIndex >= 0);
    // Registering an index again replaces its name and builder. Negative indices are kept for
    // scenes that have no builder.
    World::Get().registry[buildIndex] = {std::move(name), std::move(build)};
}

int SceneManager::sceneCountInBuildSettings() {
    return int(World::Get().registry.size());
}

Status SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto& world = World::Get();
    if (!world.registry.count(buildIndex))
        return Error{"no scene is registered with build index " + std::to_string(buildIndex)};
    // Only queues the load; the active scene is unchanged on return and the builder runs in
    // ProcessSceneRequests. The handle field matters to unload requests alone.
    world.sceneRequests.push_back({false, buildIndex, mode, 0});
    return {};
}

Status SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    for (const auto& [index, entry] : World::Get().registry)
        if (entry.name == name) return LoadScene(index, mode);
    return Error{"no scene is registered with the name \"" + std::string(name) + "\""};
}

Status SceneManager::UnloadScene(Scene& scene) {
    auto& world = World::Get();
    // The kept scene counts as loaded but is refused as well, since it is not in `scenes`, where
    // the request would be looked up.
    if (!scene.isLoaded() || &scene == world.keptScene.get()) return Error{"the scene is not loaded"};
    if (world.scenes.size() < 2) return Error{"the only loaded scene cannot be unloaded"};
    world.sceneRequests.push_back({true, scene.buildIndex(), LoadSceneMode::Additive, scene.handle()});
    return {};
}

Scene& SceneManager::GetActiveScene() {
    auto& world = World::Get();
    if (!world.activeScene) {
        Scene* building = world.buildingScene;
        // Hidden for the call so that CreationScene picks or creates an active scene instead of
        // returning the one under construction, then put back.
        world.buildingScene = nullptr;
        world.CreationScene();
        world.buildingScene = building;
    }
    return *world.activeScene;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    auto& world = World::Get();
    for (auto& s : world.scenes)
        if (s.get() == &scene) {
            world.activeScene = &scene;
            return true;
        }
    // Reached for a scene outside `scenes`, such as the kept one, which therefore can't become
    // active.
    return false;
}

int SceneManager::sceneCount() {
    return int(World::Get().scenes.size());
}

Scene& SceneManager::GetSceneAt(int index) {
    auto& scenes = World::Get().scenes;
    assert(index >= 0 && index < int(scenes.size()));
    return *scenes[std::size_t(index)];
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    // When several loaded scenes share a name, the one loaded first is returned.
    for (auto& s : World::Get().scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // Additive loads can repeat an index, and the earliest instance wins. Passing -1 finds the
    // default empty scene if there is one, not the kept scene.
    for (auto& s : World::Get().scenes)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

} // namespace platform
