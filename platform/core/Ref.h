// Ref<T>: a weak reference to a scene object (GameObject, Component or an interface a Component
// implements). It reads null once the object has been destroyed, so routines, windows and callbacks
// hold Refs, never raw pointers, across lifetimes.
#pragma once

#include "platform/core/Object.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Bind(object); }
    Ref(T& object) { Bind(&object); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : pointer(other.pointer), anchor(other.anchor) {}

    /// The object, or null when it is gone (or the Ref was never set).
    T* get() const { return anchor && anchor->alive ? pointer : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref: the object is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }

    /// Same object, or both gone / unset.
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class> friend class Ref;

    void Bind(T* object) {
        if (!object) return;
        const Object* base;
        if constexpr (std::is_base_of_v<Object, T>) {
            base = object;
        } else {
            base = dynamic_cast<const Object*>(object);
            assert(base && "Ref: the target is not a scene object");
        }
        pointer = object;
        anchor = base->SharedAnchor();
    }

    T* pointer = nullptr;
    std::shared_ptr<const detail::Anchor> anchor;
};

} // namespace platform
