// Object: instance ids, weak-reference anchors and the destroy requests.
#include "platform/core/Object.h"

#include "platform/core/World.h"

#include <cassert>

namespace platform {

// Hands out increasing instance ids, tells Refs when their object is gone and takes destroy
// requests. Destroy only puts an entry in World's queue, while DestroyImmediate has World act at
// once.
Object::Object() : instanceId(detail::World::Get().nextInstanceId++) {}

Object::~Object() {
    if (anchor) anchor->alive = false;
}

std::shared_ptr<const detail::Anchor> Object::SharedAnchor() const {
    // Made on demand, so an object that no Ref has pointed to costs no allocation.
    if (!anchor) anchor = std::make_shared<detail::Anchor>();
    return anchor;
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    auto& world = detail::World::Get();
    if (auto* t = dynamic_cast<Transform*>(object)) {
        (void)t;
        assert(false && "Destroy: destroy the GameObject, not its Transform");
        return;
    }
    if (delay <= 0) {
        // Set only when there is no delay, so GetComponent can still find a component while its
        // delay runs.
        object->destroyPending = true;
        world.destroyQueue.push_back({Ref<Object>(object), -1});
    } else {
        // Example: a delay of 1.5 at scaledNs 2,000,000,000 is due at 3,500,000,000. With
        // timeScale 0 the scaled clock stands still, and so does the wait.
        world.destroyQueue.push_back(
            {Ref<Object>(object), world.clock.scaledNs + detail::SecondsToNs(delay)});
    }
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    auto& world = detail::World::Get();
    if (auto* g = dynamic_cast<GameObject*>(object))
        world.DestroyObjectNow(*g);
    else if (auto* c = dynamic_cast<Component*>(object))
        world.DestroyComponentNow(*c);
}

void Object::DontDestroyOnLoad(GameObject& object) {
    detail::World::Get().KeepAcrossLoads(object);
}

} // namespace platform
