// World: waking and sleeping components, dispatch lists, starts and destruction (scenes are in
// SceneManager.cpp, routines in Routine.cpp).
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

namespace platform::detail {

// Built on first use, so static initializers in other files may call it whatever their order.
World& World::Get() {
    static World world;
    return world;
}

// ---- dispatch lists ----------------------------------------------------------------------------

namespace {
// The order must match the lists arrays below, since k indexes the bit, the list and the
// component's slot together.
constexpr std::uint8_t dispatchBit[3] = {dispatchFixedUpdate, dispatchUpdate, dispatchLateUpdate};
}

void World::Register(Component& c) {
    std::vector<Component*>* lists[3] = {&fixedUpdates, &updates, &lateUpdates};
    for (int k = 0; k < 3; ++k)
        if (c.dispatch & dispatchBit[k]) {
            // The size before the push is the index the component is about to get; Unregister
            // depends on it.
            c.slots[k] = std::uint32_t(lists[k]->size());
            lists[k]->push_back(&c);
        }
}

void World::Unregister(Component& c) {
    // O(1): each component knows its slot; the lists are compacted between passes.
    std::vector<Component*>* lists[3] = {&fixedUpdates, &updates, &lateUpdates};
    // The entry is set to null rather than erased, so indices of a pass in progress and the slots
    // of other components stay valid. Passes must skip null entries.
    for (int k = 0; k < 3; ++k)
        if (c.dispatch & dispatchBit[k]) {
            assert(c.slots[k] < lists[k]->size() && (*lists[k])[c.slots[k]] == &c);
            (*lists[k])[c.slots[k]] = nullptr;
            dispatchDirty = true;
        }
}

void World::CompactDispatch() {
    if (!dispatchDirty) return;
    std::vector<Component*>* lists[3] = {&fixedUpdates, &updates, &lateUpdates};
    for (int k = 0; k < 3; ++k) {
        // Erasing shifts later entries but keeps their order, so each slot is rewritten: in [A,
        // null, C], C goes from slot 2 to 1. Running this inside a pass over a list would shift
        // components under its index.
        std::erase(*lists[k], nullptr);
        for (std::size_t i = 0; i < lists[k]->size(); ++i)
            (*lists[k])[i]->slots[k] = std::uint32_t(i);
    }
    dispatchDirty = false;
}

// ---- waking and sleeping -----------------------------------------------------------------------

void World::Wake(Component& c) {
    // While a build is under way wakes only queue up, so Awake does not run on a half-built tree;
    // FlushWakes activates them later.
    if (buildDepth > 0)
        pendingWake.emplace_back(&c);
    else
        Activate(c);
}

void World::Activate(Component& c) {
    GameObject& owner = *c.owner;
    if (owner.dying || c.destroyRequested() || !owner.activeInHierarchyFlag) return;
    // Awake and OnEnable may destroy this component or switch its object off, so its state is
    // checked again after each. The flags are set before the calls so that a nested Activate does
    // not repeat them.
    Ref<Component> alive(&c);
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
        if (!alive || !owner.activeInHierarchyFlag || owner.dying) return;
    }
    if (c.enabledFlag && !c.enabledState) {
        c.enabledState = true;
        c.OnEnable();
        if (!alive) return;
        // Start is queued once in a component's life. queuedForStart prevents a second entry when
        // it is disabled and enabled again before RunStarts.
        if (!c.started && !c.queuedForStart && c.enabledState) {
            c.queuedForStart = true;
            startQueue.emplace_back(&c);
        }
    }
}

void World::Deactivate(Component& c, bool stopRoutines) {
    Ref<Component> alive(&c);
    // enabledState records that OnEnable was called, so OnDisable runs only as its counterpart and
    // never twice in a row.
    if (c.enabledState) {
        c.enabledState = false;
        c.OnDisable();
    }
    if (stopRoutines && alive) c.StopAllRoutines();
}

namespace {
// Objects of the subtree whose activeInHierarchy follows `active`, pre-order; children that are inactive
// themselves (and their subtrees) stay as they are.
void CollectSwitching(GameObject& object, bool active, std::vector<GameObject*>& out) {
    out.push_back(&object);
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        // A child switched off itself is inactive whatever its parents do, so nothing below it
        // changes.
        if (child.activeSelf()) CollectSwitching(child, active, out);
    }
}
} // namespace

void World::SetHierarchyActive(GameObject& object, bool active) {
    std::vector<GameObject*> objects;
    CollectSwitching(object, active, objects);
    // All flags change before the first callback, so no callback sees a half-switched subtree.
    for (GameObject* g : objects)
        g->activeInHierarchyFlag = active;
    // Refs rather than plain pointers, because one component's callback may destroy another on the
    // list.
    std::vector<Ref<Component>> components;
    for (GameObject* g : objects)
        for (auto& c : g->components)
            components.emplace_back(c.get());
    if (active) {
        // Wake in creation order, like a freshly built tree.
        std::sort(components.begin(), components.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        for (auto& c : components)
            if (c) Wake(*c);
    } else {
        for (auto& c : components)
            if (c) Deactivate(*c, true);
    }
}

void World::FlushWakes() {
    while (!pendingWake.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapping empties the queue first; wakes asked for during this batch form the next one,
        // and the loop runs until none are left.
        batch.swap(pendingWake);
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            // Destroyed entries compare as 0, which keeps the ordering consistent without touching
            // them; the loop below skips them. A component queued twice does no harm, as
            // Activate's flags make the second call do nothing.
            int ia = a ? a->GetInstanceID() : 0, ib = b ? b->GetInstanceID() : 0;
            return ia < ib;
        });
        for (auto& c : batch)
            if (c) Activate(*c);
    }
}

void World::RunStarts() {
    // Starts may add components that start in the same pass.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i].get();
        if (!c) continue;
        // Cleared even if Start is not run now: a component disabled since it was queued can be
        // queued again by Activate when it is next enabled.
        c->queuedForStart = false;
        if (c->enabledState && !c->started) {
            c->started = true;
            c->Start();
        }
    }
    startQueue.clear();
}

// ---- destruction -------------------------------------------------------------------------------

namespace {
// Unlike CollectSwitching this takes inactive children too, since they are destroyed with the
// rest.
void CollectTree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        CollectTree(t.GetChild(i).gameObject(), out);
}
} // namespace

void World::DestroyObjectNow(GameObject& object) {
    if (object.dying) return;
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    // The whole tree is marked before any callback. Activate then refuses to wake anything in it,
    // and a nested destroy of one of its objects or components returns at once.
    for (GameObject* g : tree)
        g->dying = true;
    std::vector<Ref<Component>> components;
    for (GameObject* g : tree)
        for (auto& c : g->components)
            components.emplace_back(c.get());
    // Every OnDisable comes before the first OnDestroy, so the components are still there while
    // the others shut down.
    for (auto& c : components)
        if (c) Deactivate(*c, true);
    for (auto& c : components)
        if (c && c->awoken) c->OnDestroy();
    // OnDisable/OnDestroy may have started routines or reparented children; stop whatever is left.
    for (auto& c : components)
        if (c) c->StopAllRoutines();
    // Unlinked from the parent or the roots before deletion, so neither list keeps a dangling
    // pointer.
    Transform& t = object.transform();
    if (t.parentTransform) {
        std::erase(t.parentTransform->children, &t);
        t.parentTransform->OnChildrenChanged();
    } else {
        std::erase(object.owningScene->roots, &object);
    }
    t.parentTransform = nullptr;
    delete &object;
}

void World::DestroyComponentNow(Component& c) {
    GameObject& owner = *c.owner;
    if (owner.dying) return;
    assert(&c != static_cast<Component*>(&owner.transform()) && "destroy the GameObject, not its Transform");
    Ref<Component> alive(&c);
    Deactivate(c, true);
    if (alive && c.awoken) c.OnDestroy();
    if (!alive) return;
    c.StopAllRoutines();
    // Searched only now because the callbacks may have added or removed components. Erasing the
    // unique_ptr deletes the component, so c must not be used afterwards.
    auto it = std::find_if(owner.components.begin(), owner.components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != owner.components.end()) owner.components.erase(it);
}

void World::ProcessDestroys() {
    // Destroys asked for by OnDestroy of this pass are due too; delayed ones wait for their time.
    for (;;) {
        std::vector<DestroyRequest> due, later;
        // A negative dueNs means at once; otherwise the scaled clock decides, so a delay of 2 s
        // stands still while timeScale is 0. Requests whose object is already gone are dropped.
        for (auto& r : destroyQueue) {
            if (!r.object) continue;
            (r.dueNs < 0 || clock.scaledNs >= r.dueNs ? due : later).push_back(std::move(r));
        }
        // The queue is replaced before anything is destroyed, so requests made by callbacks land
        // in it and the next round picks them up.
        destroyQueue = std::move(later);
        if (due.empty()) break;
        for (auto& r : due) {
            Object* o = r.object.get();
            // An earlier entry may have destroyed this one, such as a child whose parent was also
            // due.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
    CompactDispatch();
}

} // namespace platform::detail
