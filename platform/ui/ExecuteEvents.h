// ExecuteEvents: sends a UI event to the handlers on an object (or the first object up its hierarchy that
// has one). The event system uses it for pointers; the keyboard navigator sends the same events itself.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"

#include <type_traits>
#include <vector>

namespace platform {

class ExecuteEvents {
public:
    /// Calls one handler method with the event's data.
    template <class H, class D> using EventFunction = void (*)(H&, D&);

    static constexpr EventFunction<IPointerEnterHandler, PointerEventData> pointerEnterHandler =
        [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); };
    static constexpr EventFunction<IPointerExitHandler, PointerEventData> pointerExitHandler =
        [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); };
    static constexpr EventFunction<IPointerDownHandler, PointerEventData> pointerDownHandler =
        [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); };
    static constexpr EventFunction<IPointerUpHandler, PointerEventData> pointerUpHandler =
        [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); };
    static constexpr EventFunction<IPointerClickHandler, PointerEventData> pointerClickHandler =
        [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); };
    static constexpr EventFunction<ISelectHandler, BaseEventData> selectHandler =
        [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); };
    static constexpr EventFunction<IDeselectHandler, BaseEventData> deselectHandler =
        [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); };

    /// Calls `functor` on every enabled component of an active `target` that implements H, in component
    /// order. Returns whether there was one. Null targets are ignored. Handlers may destroy objects or
    /// change components while it runs (the list is taken first; destroyed ones are skipped).
    template <class H, class D, class E>
    requires std::is_base_of_v<D, E>
    static bool Execute(GameObject* target, E& data, EventFunction<H, D> functor) {
        if (!target) return false;
        std::vector<Ref<Component>> handlers;
        for (int i = 0; i < target->componentCount(); ++i) {
            Component& c = target->GetComponentAt(i);
            if (dynamic_cast<H*>(&c) && ShouldSendTo(c)) handlers.emplace_back(&c);
        }
        for (auto& ref : handlers)
            if (Component* c = ref.get(); c && ShouldSendTo(*c)) functor(*dynamic_cast<H*>(c), data);
        return !handlers.empty();
    }

    /// Execute on `root`, else its parent, and so on up; returns the object that handled it, or null.
    template <class H, class D, class E>
    requires std::is_base_of_v<D, E>
    static GameObject* ExecuteHierarchy(GameObject* root, E& data, EventFunction<H, D> functor) {
        for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent())
            if (Execute(&t->gameObject(), data, functor)) return &t->gameObject();
        return nullptr;
    }

    /// Whether `object` has an enabled handler of H.
    template <class H> static bool CanHandleEvent(const GameObject* object) {
        if (!object) return false;
        for (int i = 0; i < object->componentCount(); ++i) {
            Component& c = object->GetComponentAt(i);
            if (dynamic_cast<H*>(&c) && ShouldSendTo(c)) return true;
        }
        return false;
    }
    /// The first object from `root` upwards that can handle H, or null.
    template <class H> static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent())
            if (CanHandleEvent<H>(&t->gameObject())) return &t->gameObject();
        return nullptr;
    }

private:
    static bool ShouldSendTo(const Component& c) { return c.isActiveAndEnabled() && !c.destroyRequested(); }
};

} // namespace platform
