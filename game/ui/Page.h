// Page: the base component of a page with behaviour; PageController calls it, subclasses override the
// notifications.
#pragma once

#include "game/ui/IPage.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Page : public platform::Component, public IPage {
public:
    /// The page's Wipe: destroy its object when it ends (true), or keep it hidden for reuse.
    bool destroy = true;

    /// Records the controller, then OnAdd.
    void Begin(PageController& controller, bool created) override;
    void Suspend() override { OnSuspend(); }
    void Resume() override { OnResume(); }
    void End() override { OnRemove(); }
    /// This component's own object.
    platform::GameObject* SceneObject() const override;
    bool Wipe() const override { return destroy; }

    /// Asks the controller that began this page to Return.
    void Return();
    PageController* GetPageController() const { return pageController.get(); }

protected:
    virtual void OnAdd(bool /*created*/) {}
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    virtual void OnRemove() {}

private:
    platform::Ref<PageController> pageController;
};
