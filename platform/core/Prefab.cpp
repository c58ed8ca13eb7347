// Prefab: building copies of a template inside a build scope, so that Awake sees the finished tree.
#include "platform/core/Prefab.h"

#include "platform/core/World.h"

namespace platform {

Prefab::Prefab(std::string name, Builder build, RootFactory makeRoot)
    : prefabName(std::move(name)), build(std::move(build)), makeRoot(makeRoot) {}

namespace detail {
struct PrefabBuild {
    static GameObject& Make(const Prefab& prefab, Transform* parent, const Vector3* position,
                            const Quaternion* rotation) {
        BuildScope scope;
        GameObject& root = prefab.makeRoot ? prefab.makeRoot(prefab.prefabName, parent)
                                           : GameObject::Create(prefab.prefabName, parent);
        // The root goes under `parent` even when the factory made it elsewhere.
        if (parent && root.transform().parent() != parent) root.transform().SetParent(parent, false);
        root.sourcePrefab = &prefab;
        if (prefab.build) prefab.build(root);
        if (position) root.transform().SetPositionAndRotation(*position, *rotation);
        return root;
    }
};
} // namespace detail

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    return detail::PrefabBuild::Make(prefab, parent, nullptr, nullptr);
}

GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return detail::PrefabBuild::Make(prefab, parent, &position, &rotation);
}

} // namespace platform
