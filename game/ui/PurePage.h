// PurePage: a bare scene object used as a page; its page operations do nothing.
#pragma once

#include "game/ui/IPage.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

class PurePage final : public IPage {
public:
    /// `destroy`: whether the object is destroyed when the page ends.
    explicit PurePage(platform::GameObject& sceneObject, bool destroy = true);

    void Begin(PageController&, bool) override {}
    void Suspend() override {}
    void Resume() override {}
    void End() override {}
    platform::GameObject* SceneObject() const override { return sceneObject.get(); }
    bool Wipe() const override { return destroy; }

private:
    platform::Ref<platform::GameObject> sceneObject;
    bool destroy;
};
