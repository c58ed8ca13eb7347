// Component: behaviour attached to a GameObject. The main loop calls the lifecycle methods a subclass
// overrides (and only those: a component without per-frame methods costs nothing per frame), in creation
// order. docs/lifecycle.md gives who is called when.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <vector>

namespace platform {

class GameObject;
class Transform;

namespace detail {
struct World;
/// Per-frame methods a component class overrides; found at compile time by AddComponent.
enum DispatchBits : std::uint8_t { dispatchFixedUpdate = 1, dispatchUpdate = 2, dispatchLateUpdate = 4 };
} // namespace detail

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    /// An enabled component of an active GameObject gets its per-frame calls; disabling calls OnDisable
    /// (its routines keep running), enabling calls OnEnable. The Transform cannot be disabled.
    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    /// Enabled, on an active GameObject, and awake (OnEnable has been called and OnDisable has not).
    bool isActiveAndEnabled() const { return enabledState; }

    /// Shortcuts to the GameObject's queries.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// Starts a routine owned by this component: it runs at once up to its first wait. On an inactive
    /// GameObject nothing starts (a warning is logged) and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops that routine (no-op if it has finished or belongs to another component).
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// True while the routine has neither finished nor been stopped.
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Lifecycle, called by the engine only (public so that the engine can see which ones a class
    // overrides; subclasses may override them with any access).
    /// Once, when the GameObject is first active (at creation, or later when first activated).
    virtual void Awake() {}
    /// Each time the component becomes enabled on an active GameObject (after Awake the first time).
    virtual void OnEnable() {}
    /// Once, before the first FixedUpdate or Update of the component.
    virtual void Start() {}
    /// Every fixed step (Time::fixedDeltaTime of scaled time), before the physics step.
    virtual void FixedUpdate() {}
    /// Every frame.
    virtual void Update() {}
    /// Every frame after every Update and the frame's routines.
    virtual void LateUpdate() {}
    /// When it stops being enabled and active (disabled, deactivated, or about to be destroyed).
    virtual void OnDisable() {}
    /// Once, just before it goes away (only if Awake ran).
    virtual void OnDestroy() {}
    /// Once when the application quits, before the scenes are torn down.
    virtual void OnApplicationQuit() {}

protected:
    /// Components are created only by GameObject::AddComponent (which sets the owner first, so a
    /// constructor may already use gameObject() and transform()).
    Component();

private:
    friend class GameObject;
    friend struct detail::World;

    GameObject* owner;
    bool enabledFlag = true;   ///< the enabled property
    bool enabledState = false; ///< OnEnable called and OnDisable not yet
    bool awoken = false;
    bool started = false;
    bool queuedForStart = false;
    std::uint8_t dispatch = 0;          ///< detail::DispatchBits
    std::uint32_t slots[3] = {0, 0, 0}; ///< positions in the FixedUpdate, Update, LateUpdate lists
    std::vector<detail::RoutineState*> routines;
};

} // namespace platform

#include "platform/core/Transform.h" // which brings GameObject.h, where the templates above are defined
