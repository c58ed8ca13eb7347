// Page and PurePage: the two kinds of page.
#include "game/ui/Page.h"

#include "game/ui/PageController.h"
#include "game/ui/PurePage.h"
#include "platform/core/GameObject.h"

// Page remembers the controller of its latest Begin so that Return can ask it to go back; without
// a live controller Return does nothing.
void Page::Begin(PageController& controller, bool created) {
    pageController = &controller;
    OnAdd(created);
}

platform::GameObject* Page::SceneObject() const {
    return &gameObject();
}

void Page::Return() {
    if (PageController* controller = pageController.get()) controller->Return();
}

PurePage::PurePage(platform::GameObject& sceneObject, bool destroy)
    : sceneObject(&sceneObject), destroy(destroy) {}
