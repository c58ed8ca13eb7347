// GameObject: creation in the current scene, components, activation and teardown.
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

#include <cassert>

namespace platform {

namespace detail {
// Builds GameObjects, attaches their components, switches them on and off and frees whole trees.
// Creation has a fixed order: NewObject lists a bare object among the scene's roots,
// AttachTransform makes the Transform component 0, and FinishCreate sets the parent before waking
// it. ConstructionScope supplies the owner that component constructors read and puts the previous
// one back, so creations can nest.
ConstructionScope::ConstructionScope(GameObject& owner) : previous(World::Get().constructingOwner) {
    World::Get().constructingOwner = &owner;
}
ConstructionScope::~ConstructionScope() {
    World::Get().constructingOwner = previous;
}
} // namespace detail

GameObject::GameObject(std::string objectName) {
    name = std::move(objectName);
}

GameObject::~GameObject() {
    dying = true;
    // Children first (they are already detached from everything else), then the components in reverse
    // order of creation, the Transform last.
    std::vector<Transform*> kids;
    // Swapping the list out lets the loop walk a private copy, and clearing each parent link
    // leaves the child no path back to this half-destroyed object.
    kids.swap(transformComponent->children);
    for (Transform* k : kids) {
        k->parentTransform = nullptr;
        delete &k->gameObject();
    }
    // Popping one by one fixes the order, which the vector's own destructor does not promise.
    while (!components.empty())
        components.pop_back();
}

GameObject& GameObject::NewObject(std::string name) {
    Scene& scene = detail::World::Get().CreationScene();
    auto* object = new GameObject(std::move(name));
    object->owningScene = &scene;
    scene.roots.push_back(object);
    return *object;
}

void GameObject::AttachTransform(std::unique_ptr<Transform> t, std::uint8_t dispatchBits) {
    assert(components.empty());
    transformComponent = t.get();
    t->dispatch = dispatchBits;
    components.push_back(std::move(t));
    detail::World::Get().Register(*transformComponent);
}

void GameObject::FinishCreate(Transform* parent) {
    if (parent) transformComponent->SetParent(parent, false);
    if (activeInHierarchyFlag) detail::World::Get().Wake(*transformComponent);
}

void GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t dispatchBits) {
    assert(!dying && "AddComponent on an object being destroyed");
    Component& added = *c;
    added.dispatch = dispatchBits;
    components.push_back(std::move(c));
    auto& world = detail::World::Get();
    world.Register(added);
    if (activeInHierarchyFlag) world.Wake(added);
}

void GameObject::SetActive(bool value) {
    if (activeSelfFlag == value) return;
    activeSelfFlag = value;
    Transform* p = transformComponent->parentTransform;
    // Example: SetActive(true) under an inactive parent sets activeSelfFlag but gives inHierarchy
    // = false, which equals the current flag, so World is not called.
    bool inHierarchy = value && (!p || p->gameObject().activeInHierarchyFlag);
    if (inHierarchy != activeInHierarchyFlag && !dying)
        detail::World::Get().SetHierarchyActive(*this, inHierarchy);
}

} // namespace platform
