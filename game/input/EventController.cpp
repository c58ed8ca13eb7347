// EventController: the static face of menu navigation; forwards to the scene's AxisInput.
#include "game/input/EventController.h"

#include "game/input/AxisInput.h"
#include "game/ui/CursorController.h"
#include "platform/core/GameObject.h"

namespace InputUI {

// Uses an AxisInput already on the object or adds one, then registers both in the static
// references that the other methods go through. `locked` is static like `active`, so a lock set
// earlier also applies to this navigator.
void EventController::Awake() {
    AxisInput* navigator = GetComponent<AxisInput>();
    if (!navigator) navigator = &gameObject().AddComponent<AxisInput>();
    axisInput = navigator;
    navigator->Begin(*this);
    navigator->SetEnabled(!locked);
    instance = this;
    // `active` outlives scenes: a controller disabled before a scene change starts the next scene off.
    if (!active) gameObject().SetActive(false);
}

void EventController::OnDestroy() {
    // If another controller has registered itself in the meantime, the references belong to it and
    // must stay.
    if (instance.get() == this) {
        instance.reset();
        axisInput.reset();
    }
}

// Stores the state even when no controller exists, so Awake can apply it later.
void EventController::Enable(bool value) {
    active = value;
    if (EventController* controller = instance.get()) controller->gameObject().SetActive(value);
}

void EventController::Enable() {
    if (active) return;
    Enable(true);
    CursorController::Show();
}

void EventController::Disable() {
    if (!active) return;
    // Clearing the page also stops a rebuild still waiting for the end of the frame, as
    // IsCurrentPage is then false for its page.
    if (EventController* controller = instance.get()) controller->currentPage.reset();
    if (AxisInput* navigator = axisInput.get()) navigator->WipeHistory();
    Enable(false);
    CursorController::Hide();
}

// `locked` is not touched, so Resume can tell a suspension from a lock.
void EventController::Suspend() {
    if (AxisInput* navigator = axisInput.get()) navigator->SetEnabled(false);
}

void EventController::Resume() {
    // A locked navigator stays off: only Unlock switches it on.
    if (AxisInput* navigator = axisInput.get()) navigator->SetEnabled(!locked);
}

void EventController::Lock(bool value) {
    locked = value;
    if (AxisInput* navigator = axisInput.get()) navigator->SetEnabled(!locked);
}

void EventController::Lock() {
    if (locked) return;
    Lock(true);
    CursorController::Show();
}

void EventController::Unlock(platform::GameObject& page) {
    if (!locked) return;
    // The lock must go first, because SwitchPage returns early while it is set.
    Lock(false);
    SwitchPage(page);
}

void EventController::OnCancel(std::function<void()> action) {
    if (AxisInput* navigator = axisInput.get()) navigator->onCancel = std::move(action);
}

void EventController::SwitchPage(platform::GameObject& page) {
    // Runs before the lock test, so a locked controller is still activated and the cursor shown,
    // but the page does not change.
    Enable();
    if (locked) return;
    EventController* controller = instance.get();
    AxisInput* navigator = axisInput.get();
    if (!controller || !navigator) return;
    // The navigator needs the page being left to remember its position, so `currentPage` is
    // replaced only afterwards.
    navigator->SwitchPage(controller->currentPage.get(), page);
    controller->currentPage = &page;
}

void EventController::SwitchImage(platform::Image& image) {
    if (locked) return;
    if (AxisInput* navigator = axisInput.get()) navigator->SwitchImage(image);
}

// For a page whose tiles changed: the position is kept and Rebuild pulls it inside the new grid.
// Does nothing without a current page.
void EventController::UpdatePage() {
    if (locked) return;
    EventController* controller = instance.get();
    AxisInput* navigator = axisInput.get();
    if (controller && navigator && controller->currentPage) navigator->RebuildGrid(*controller->currentPage);
}

bool EventController::IsCurrentPage(const platform::GameObject& object) {
    EventController* controller = instance.get();
    return controller && controller->currentPage.get() == &object;
}

platform::GameObject* EventController::CurrentPage() {
    EventController* controller = instance.get();
    return controller ? controller->currentPage.get() : nullptr;
}

} // namespace InputUI
