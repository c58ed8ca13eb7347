// Component: ownership, enabling and the routines a component owns.
#include "platform/core/Component.h"

#include "platform/core/World.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cassert>

namespace platform {

// Ties a component to its GameObject and passes enabling and routine requests on to the shared
// World. The owner is read from constructingOwner, so a component has to be constructed inside a
// ConstructionScope. Routines belong to one component, and stopping them, from a call or from the
// destructor, works from its own list.
Component::Component() : owner(detail::World::Get().constructingOwner) {
    assert(owner && "components are made by GameObject::AddComponent");
}

Component::~Component() {
    detail::World::Get().Unregister(*this);
    StopAllRoutines();
}

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    assert(!dynamic_cast<Transform*>(this) && "a Transform cannot be disabled");
    if (enabledFlag == value) return;
    enabledFlag = value;
    // The setting is already stored at this point, so a component that has not woken, or whose
    // object is inactive, keeps it without World being told.
    if (!awoken || owner->dying || !owner->activeInHierarchyFlag) return;
    auto& world = detail::World::Get();
    if (value)
        world.Activate(*this);
    else
        world.Deactivate(*this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner->activeInHierarchyFlag || owner->dying) {
        Log::Warning("a routine cannot start on the inactive or destroyed object \"" + owner->name + "\"");
        return {};
    }
    return detail::World::Get().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (detail::RoutineState* s : routines)
        if (s->id == handle.id) {
            detail::World::Get().Stop(s);
            return;
        }
}

void Component::StopAllRoutines() {
    auto& world = detail::World::Get();
    // The loop relies on Stop taking the entry out of routines; rereading back() each time means
    // no iterator is held across that change.
    while (!routines.empty())
        world.Stop(routines.back());
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return handle && std::any_of(routines.begin(), routines.end(),
                                 [&](const detail::RoutineState* s) { return s->id == handle.id; });
}

} // namespace platform
