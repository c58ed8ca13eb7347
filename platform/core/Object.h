// Object: the base of everything that lives in a scene (GameObjects and their Components): a name, an
// instance id that orders creation, and deferred destruction.
#pragma once

#include <memory>
#include <string>

namespace platform {

class GameObject;

namespace detail {
/// Shared by an Object and the Refs to it; `alive` turns false when the object is freed.
struct Anchor {
    bool alive = true;
};
struct World;
} // namespace detail

class Object {
public:
    std::string name;

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique for the run and increasing with creation: an object created later has a larger id.
    int GetInstanceID() const { return instanceId; }
    /// True once Destroy has been asked for; the object stays usable until it goes away.
    bool destroyRequested() const { return destroyPending; }

    /// Destroys a GameObject (with its children) or removes a Component from its GameObject at the end of
    /// the current frame, or once `delay` scaled seconds have passed. Null is ignored; destroying a
    /// Transform on its own is a programmer error (destroy its GameObject).
    static void Destroy(Object* object, float delay = 0);
    /// Destroys now, with OnDisable/OnDestroy called at once. Prefer Destroy during a frame.
    static void DestroyImmediate(Object* object);
    /// Keeps the root of this object's hierarchy alive across single scene loads.
    static void DontDestroyOnLoad(GameObject& object);

protected:
    Object();

private:
    friend struct detail::World;
    template <class> friend class Ref;

    /// The anchor Refs share, made on first use.
    std::shared_ptr<const detail::Anchor> SharedAnchor() const;

    int instanceId;
    bool destroyPending = false;
    mutable std::shared_ptr<detail::Anchor> anchor;
};

} // namespace platform
