// IPage: the contract of a page on a PageController's stack.
#pragma once

namespace platform {
class GameObject;
}
class PageController;

class IPage {
public:
    virtual ~IPage() = default;

    /// The page was shown by `controller`; `created` is always false (kept for the page's own use).
    virtual void Begin(PageController& controller, bool created) = 0;
    /// Another page covers this one.
    virtual void Suspend() = 0;
    /// The page above was returned from: this one is current again.
    virtual void Resume() = 0;
    /// The page ends (it is destroyed or kept hidden right after).
    virtual void End() = 0;

    /// The scene object the controller shows and hides; null once it is gone.
    virtual platform::GameObject* SceneObject() const = 0;
    /// True: the scene object is destroyed when the page ends; false: it is kept hidden for reuse.
    virtual bool Wipe() const = 0;
};
