// CursorController: hiding the cursor and watching the mouse for movement.
#include "game/ui/CursorController.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Cursor.h"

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
    platform::Cursor::SetVisible(true);
    if (CursorController* self = _this.get()) self->waitForMovement = false;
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
        co_await platform::WaitForSeconds{checkInterval};
        if (!waitForMovement) co_return;
        if (!(platform::Input::mousePosition() == position)) {
            platform::Cursor::SetVisible(true);
            waitForMovement = false;
            co_return;
        }
    }
}
