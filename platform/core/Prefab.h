// Prefab: a template of an object tree. A name plus a builder that builds the tree under a fresh root;
// Instantiate makes one copy. A Prefab's address is its identity ("the instance made from this
// template"), so prefabs are neither copied nor moved: keep them as statics or in stable storage.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <string>

namespace platform {

class GameObject;
class Transform;
namespace detail {
struct PrefabBuild;
}

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;
    /// Makes the root (for instance &GameObject::Create<RectTransform> for UI templates). Instantiate
    /// puts it under the parent it was given even if the factory does not.
    using RootFactory = GameObject& (*)(std::string name, Transform* parent);

    Prefab(std::string name, Builder build, RootFactory makeRoot = nullptr);
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& name() const { return prefabName; }

private:
    friend struct detail::PrefabBuild;
    std::string prefabName;
    Builder build;
    RootFactory makeRoot;
};

/// A new copy of the template: a root named after the prefab under `parent` (at its origin) or at the
/// root of the scene being built / the active scene, built by the prefab's builder. Awake runs for every
/// active object of the copy once it is built (components in creation order), so builders may wire
/// references between the parts first.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
/// The same, then placed at a world position and rotation.
GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

} // namespace platform
