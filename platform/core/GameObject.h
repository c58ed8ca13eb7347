// GameObject: a named node of a scene with a Transform and a list of Components. Created in the scene
// being built (or the active scene), owned by its scene and hierarchy, freed by Destroy.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class Scene;
class Prefab;

namespace detail {
struct World;
struct PrefabBuild;
/// Sets the GameObject that components under construction belong to (see Component()).
struct ConstructionScope {
    explicit ConstructionScope(GameObject& owner);
    ~ConstructionScope();
    GameObject* previous;
};
/// The dispatch bits of component class T: a bit is set when T (or a base between it and Component)
/// overrides the method. An override that is not public also counts (its address is not accessible).
template <class T> constexpr std::uint8_t DispatchOf() {
    std::uint8_t bits = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        bits |= dispatchFixedUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        bits |= dispatchUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        bits |= dispatchLateUpdate;
    return bits;
}
} // namespace detail

class GameObject final : public Object {
public:
    ~GameObject() override;

    /// A new GameObject named `name` with a Transform (or a subclass such as the UI's RectTransform),
    /// under `parent` (at its origin) or at the root of the scene being built / the active scene. It is
    /// active; components added to it wake at once (Awake, OnEnable) unless a prefab or scene is building.
    template <class TransformT = Transform>
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    Transform& transform() const { return *transformComponent; }
    Scene& scene() const { return *owningScene; }
    /// The template this object was made from, when it is the root of an Instantiate.
    const Prefab* prefab() const { return sourcePrefab; }

    /// Adds a component constructed from args. T derives from Component and is not a Transform.
    template <class T, class... A> T& AddComponent(A&&... args);
    /// The first component of type T (or derived from it) on this object, null if none. Components whose
    /// Destroy has been asked for are not found (their object still is, until it goes away).
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// Searches this object, then its children depth-first; inactive objects only if includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    int componentCount() const { return int(components.size()); }
    Component& GetComponentAt(int index) const { return *components[std::size_t(index)]; }

    /// Deactivating stops the updates and routines of this object and its children (OnDisable);
    /// activating wakes them (Awake the first time, OnEnable).
    void SetActive(bool value);
    bool activeSelf() const { return activeSelfFlag; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchyFlag; }

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend struct detail::PrefabBuild;
    friend struct detail::World;

    explicit GameObject(std::string name);
    /// Registers a new, transform-less object in the creation scene.
    static GameObject& NewObject(std::string name);
    void AttachTransform(std::unique_ptr<Transform> t, std::uint8_t dispatch);
    void FinishCreate(Transform* parent);
    void Attach(std::unique_ptr<Component> c, std::uint8_t dispatch);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> components; ///< [0] is the Transform
    Transform* transformComponent = nullptr;
    Scene* owningScene = nullptr;
    const Prefab* sourcePrefab = nullptr;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = true;
    bool dying = false; ///< being destroyed: no new routines, no waking
};

// ---- templates ---------------------------------------------------------------------------------

template <class TransformT> GameObject& GameObject::Create(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TransformT>, "Create<T>: T must be a Transform");
    GameObject& object = NewObject(std::move(name));
    {
        detail::ConstructionScope scope(object);
        object.AttachTransform(std::make_unique<TransformT>(), detail::DispatchOf<TransformT>());
    }
    object.FinishCreate(parent);
    return object;
}

template <class T, class... A> T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    static_assert(!std::is_base_of_v<Transform, T>,
                  "AddComponent<T>: a Transform comes with GameObject::Create");
    std::unique_ptr<T> component;
    {
        detail::ConstructionScope scope(*this);
        component = std::make_unique<T>(std::forward<A>(args)...);
    }
    T& result = *component;
    Attach(std::move(component), detail::DispatchOf<T>());
    return result;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchyFlag) return;
    for (const auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    const Transform& tr = transform();
    for (int i = 0; i < tr.childCount(); ++i) {
        tr.GetChild(i).gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!includeInactive && !g.activeInHierarchy()) continue;
        if (T* found = g.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return owner->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}

} // namespace platform
