// CursorController: hiding the cursor and watching the mouse for movement.
#include "game/ui/CursorController.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"

#include <vector>

namespace {

/// The cursor comes back into view: the objects under it get a fresh pointer enter, from the hovered
/// object up to the root, as if the pointer had just arrived. While the cursor was hidden the tiles
/// ignored the real enter (the player was navigating with keys), so without this the tile under the
/// mouse would stay dark until the mouse left it and came back.
void EnterHovered() {
    platform::EventSystem* system = platform::EventSystem::current();
    if (!system) return;
    platform::GameObject* hovered = system->hoveredObject();
    if (!hovered) return;
    platform::PointerEventData data = system->MakePointerEventData();
    data.pointerEnter = hovered;
    std::vector<platform::Ref<platform::GameObject>> chain;
    for (platform::Transform* t = &hovered->transform(); t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    for (auto& object : chain) // a handler may destroy objects of the chain
        if (platform::GameObject* target = object.get())
            platform::ExecuteEvents::Execute(target, data, platform::ExecuteEvents::pointerEnterHandler);
}

/// Shows the cursor; when it was hidden, the objects under it are entered afresh.
void Reappear() {
    const bool wasHidden = !platform::Cursor::visible();
    platform::Cursor::SetVisible(true);
    if (wasHidden) EnterHovered();
}

} // namespace

void CursorController::Awake() {
    _this = this;
}

void CursorController::OnDestroy() {
    if (_this.get() == this) _this.reset();
}

void CursorController::Hide() {
    platform::Cursor::SetVisible(false);
    if (CursorController* self = _this.get()) self->waitForMovement = false;
}

void CursorController::Show() {
    if (CursorController* self = _this.get()) self->waitForMovement = false;
    Reappear();
}

void CursorController::HideAndWait() {
    platform::Cursor::SetVisible(false);
    CursorController* self = _this.get();
    if (!self || !self->gameObject().activeInHierarchy()) return;
    // One watcher is enough: every key step would otherwise add another that polls until the mouse moves.
    self->StopRoutine(self->watcher);
    self->watcher = self->StartRoutine(self->Watch());
}

platform::Routine CursorController::Watch() {
    waitForMovement = true;
    const platform::Vector2 position = platform::Input::mousePosition();
    while (true) {
        // Real time: the race pause sets the time scale to 0, and the cursor must still come back there.
        co_await platform::WaitForSecondsRealtime{checkInterval};
        if (!waitForMovement) co_return;
        if (!(platform::Input::mousePosition() == position)) {
            waitForMovement = false;
            Reappear();
            co_return;
        }
    }
}
