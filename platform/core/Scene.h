// Scene: a set of root GameObjects loaded together (the menu, the race, a map). Scenes are made by the
// builders registered with SceneManager and owned by it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

class GameObject;
namespace detail {
struct World;
}

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    /// The registered build index; -1 for the default empty scene and the don't-destroy scene.
    int buildIndex() const { return index; }
    /// Unique per loaded instance (two additive loads of one build index differ).
    int handle() const { return sceneHandle; }
    /// True from the load until the scene is unloaded.
    bool isLoaded() const { return loaded; }
    int rootCount() const { return int(roots.size()); }
    /// The root objects in sibling order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots; }

private:
    friend class SceneManager;
    friend class Transform;
    friend class GameObject;
    friend struct detail::World;
    Scene(std::string name, int buildIndex, int handle)
        : sceneName(std::move(name)), index(buildIndex), sceneHandle(handle) {}

    std::string sceneName;
    int index;
    int sceneHandle;
    bool loaded = true;
    std::vector<GameObject*> roots;
};

} // namespace platform
