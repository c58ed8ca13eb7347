// AxisInput: key-repeat of the axes, moves in the grid, the grid rebuild and the events sent to tiles.
#include "game/input/AxisInput.h"

#include "game/input/EventController.h"
#include "game/ui/CursorController.h"
#include "game/ui/UIEffect.h"
#include "game/util/FloatUtils.h"
#include "game/util/Vector2Utils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace InputUI {

namespace {
/// Runs `send` with the tiles' mouse-input flag cleared, so that the navigator's own events are never
/// ignored and never move its own selection.
template <class F> void AsNavigator(F&& send) {
    const bool previous = UIEffect::MouseInput; // true unless this runs inside another navigator event
    UIEffect::MouseInput = false;
    send();
    // The saved value goes back instead of a plain true, so an event sent from inside another
    // navigator event leaves the flag cleared for the rest of the outer one.
    UIEffect::MouseInput = previous;
}

// Every event gets its own data, so nothing a handler writes into it reaches the next event.
// Without a current event system the data is default-made.
platform::PointerEventData FreshPointerData() {
    platform::EventSystem* system = platform::EventSystem::current();
    return system ? system->MakePointerEventData() : platform::PointerEventData();
}

/// The object or one of its ancestors up to `root` is being destroyed.
bool Doomed(const platform::GameObject& object, const platform::GameObject& root) {
    // The walk starts at the object itself and tests `root` before stopping there, so a page that
    // is itself being destroyed counts too; parents above `root` are not looked at.
    for (const platform::Transform* t = &object.transform(); t; t = t->parent()) {
        if (t->gameObject().destroyRequested()) return true;
        if (&t->gameObject() == &root) break;
    }
    return false;
}
} // namespace

// ---- AxisController ------------------------------------------------------------------------------------

bool AxisInput::AxisController::HasInput() {
    return HasInput(platform::Time::unscaledDeltaTime());
}

// Fires on the first reading after a release, then whenever `delay` has run out. Held from rest:
// the first call fires and sets 0.6 s, the second fire sets 0.3 s, and so does each later one. A
// zero reading resets both counters, which makes the next press a first one again.
bool AxisInput::AxisController::HasInput(float unscaledDeltaTime) {
    const float value = platform::Input::GetAxisRaw(name);
    const int sign = MyUtils::FloatUtils::ToSign(value);
    if (sign == 0) {
        delay = 0;
        clickId = 0;
        return false;
    }
    // A button acts on its press: until it is released, holding it does nothing more.
    if (button && clickId > 0) return false;
    delay -= unscaledDeltaTime;
    // Only the same direction waits for the delay; a flip from 1 to -1 passes at once.
    if (delay > 0 && sign == oldValue) return false;
    // A weak tilt that still has a sign fires nothing but keeps `clickId`, so pushing the stick
    // further continues the repeat instead of starting a new press.
    if (!button && std::fabs(value) < 0.3f) return false;
    oldValue = sign;
    // After a flip without a zero reading `clickId` is already above 0, so the new direction
    // repeats after 0.3 s, not 0.6 s.
    delay = clickId == 0 ? secondClickDelay : nextClickDelay;
    ++clickId;
    return true;
}

void AxisInput::AxisController::Skip() {
    if (MyUtils::FloatUtils::ToSign(platform::Input::GetAxisRaw(name)) == 0) {
        delay = 0;
        clickId = 0;
    } else if (button) {
        // HasInput refuses a button whose `clickId` is above 0 until it reads zero, which is what
        // uses up this press.
        clickId = std::max(clickId, 1);
    }
}

// ---- AxisInput -----------------------------------------------------------------------------------------

void AxisInput::Activity::Restore(AxisInput& axisInput) const {
    // Only the numbers come back here; the selection follows when Rebuild has clamped them to the
    // new grid.
    axisInput.currentX = coordinate.x;
    axisInput.currentY = coordinate.y;
}

// Update addresses the axes by index, so this order must stay: horizontal, vertical, submit,
// cancel.
void AxisInput::Begin(const EventController& controller) {
    axes.clear();
    axes.emplace_back(controller.horizontal, false);
    axes.emplace_back(controller.vertical, false);
    axes.emplace_back(controller.submit, true);
    axes.emplace_back(controller.cancel, true);
}

void AxisInput::Update() {
    if (axes.size() != 4) return;
    // While a text field is being edited, letters and Return belong to the field, not to the navigator,
    // and so does the frame in which the edit ends.
    const bool wasEditing = editingText;
    editingText = platform::Input::textInputActive();
    if (blockade || editingText || wasEditing) {
        // Skipping must reach all four axes, or a release during the pause would go unnoticed and
        // a held button would fire afterwards.
        for (AxisController& axis : axes)
            axis.Skip();
        return;
    }
    AxisController& horizontal = axes[0];
    AxisController& vertical = axes[1];
    AxisController& submit = axes[2];
    AxisController& cancel = axes[3];
    // One move per frame: when horizontal fires, vertical is not even read, so its delay does not
    // run down in that frame. Submit takes the same precedence over cancel below.
    if (horizontal.HasInput())
        MoveHorizontal(horizontal.GetInput());
    else if (vertical.HasInput())
        MoveVertical(vertical.GetInput());
    if (submit.HasInput())
        Submit();
    else if (cancel.HasInput())
        Cancel();
}

void AxisInput::MoveHorizontal(int direction) {
    CursorController::HideAndWait();
    // With an empty grid `rowsAmount` is 0, so this also protects the row access below. Moves stop
    // at the ends of a row and do not wrap.
    if (currentY < 0 || currentY >= rowsAmount) return;
    const int x = currentX + direction;
    if (x >= 0 && x < static_cast<int>(grid[std::size_t(currentY)].size())) Select(x, currentY);
}

void AxisInput::MoveVertical(int direction) {
    CursorController::HideAndWait();
    const int y = currentY - direction; // up (+1) goes to the row above
    if (y < 0 || y >= rowsAmount) return;
    const int rowLength = static_cast<int>(grid[std::size_t(y)].size());
    // From column 4 into a row of three images this gives min(4, 2) = 2. The old column is not
    // kept, so moving back lands on column 2. Rebuild makes no empty rows, so the result is not
    // negative.
    const int x = std::min(currentX, rowLength - 1); // a shorter row lands on its last image
    Select(x, y);
}

void AxisInput::Select(int x, int y) {
    // This has to precede the range check: an empty page has no valid cell, and the call from
    // Rebuild would return without switching the navigation off.
    if (emptyPage) {
        EventController::Disable();
        return;
    }
    if (y < 0 || y >= rowsAmount || x < 0 || x >= static_cast<int>(grid[std::size_t(y)].size())) return;
    platform::Image* previous = selectedImage.get();
    platform::Image* next = grid[std::size_t(y)][std::size_t(x)].get();
    // The old image gets its exit before the new one gets its enter, and `selectedImage` changes
    // in between, so enter handlers already see the new selection. Selecting the same image again,
    // as a rebuild can, sends it both events.
    AsNavigator([&] {
        if (previous) {
            auto data = FreshPointerData();
            platform::ExecuteEvents::Execute(&previous->gameObject(), data,
                                             platform::ExecuteEvents::pointerExitHandler);
        }
        selectedImage = next;
        // The grid holds references, so an image that has gone since the rebuild gives null:
        // nothing is selected, yet the position still moves there.
        if (next) {
            auto data = FreshPointerData();
            platform::ExecuteEvents::Execute(&next->gameObject(), data,
                                             platform::ExecuteEvents::pointerEnterHandler);
        }
    });
    currentX = x;
    currentY = y;
}

void AxisInput::Submit() {
    // The click goes to `selectedImage`, not to the grid cell, so an image picked by the mouse
    // works even if the grid lacks it.
    platform::Image* image = selectedImage.get();
    if (!image) return;
    AsNavigator([&] {
        auto data = FreshPointerData();
        platform::ExecuteEvents::Execute(&image->gameObject(), data,
                                         platform::ExecuteEvents::pointerClickHandler);
    });
}

void AxisInput::Cancel() {
    if (!onCancel) return;
    auto action = onCancel; // the action may replace the cancel action
    AsNavigator(action);
}

// An image outside the grid becomes the selection but leaves the position alone, so the next
// direction press starts from the old cell.
void AxisInput::SwitchImage(platform::Image& image) {
    selectedImage = &image;
    for (int y = 0; y < rowsAmount; ++y) {
        const auto& row = grid[std::size_t(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            if (row[std::size_t(x)].get() == &image) {
                currentX = x;
                currentY = y;
                return;
            }
    }
}

bool AxisInput::HasHistory(const platform::GameObject& page) const {
    return history.contains(page.GetInstanceID());
}

void AxisInput::SwitchPage(platform::GameObject* oldPage, platform::GameObject& newPage) {
    // Leaving A at (2, 1) for B stores A's position and starts B at (0, 0). Returning to A finds
    // the entry, restores (2, 1) and erases it; B's position is not stored on the way back.
    if (auto it = history.find(newPage.GetInstanceID()); it != history.end()) {
        it->second.Restore(*this);
        history.erase(it);
    } else {
        // The position must be stored before it is zeroed below, since Activity copies the current
        // coordinates.
        if (oldPage && !history.contains(oldPage->GetInstanceID()))
            history.emplace(oldPage->GetInstanceID(), Activity(*this));
        currentX = 0;
        currentY = 0;
    }
    RebuildGrid(newPage);
}

void AxisInput::RebuildGrid(platform::GameObject& page) {
    // Set before the routine is started, so input is blocked from this call on.
    blockade = true;
    rebuilding = StartRoutine(Rebuild(&page));
}

platform::Routine AxisInput::Rebuild(platform::Ref<platform::GameObject> page) {
    blockade = true;
    co_await platform::WaitForEndOfFrame{};
    // EventController::SwitchPage sets its current page only after the navigator's SwitchPage has
    // returned, so this test relies on the wait above.
    if (!page || !EventController::IsCurrentPage(*page)) co_return; // the next rebuild clears blockade

    std::vector<Cell> cells;
    for (platform::Image* image : page->GetComponentsInChildren<platform::Image>()) {
        // The page's own image is left out, as are images that take no raycasts or are disabled.
        if (&image->gameObject() == page.get() || !image->raycastTarget || !image->enabled()) continue;
        // Objects whose destruction was requested can still be among the children, and would leave
        // dead cells in the grid.
        if (Doomed(image->gameObject(), *page)) continue;
        const platform::Vector2Int p = MyUtils::Vector2Utils::ToVector2Int(image->transform().position());
        cells.push_back({p.x, p.y, image});
    }
    // Larger y comes first because y points up. Cells (0, 10), (5, 20), (1, 20) become the rows
    // [(1, 20), (5, 20)] and [(0, 10)]. Being stable, the sort keeps images at equal positions in
    // the order they were collected.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.posY != b.posY ? a.posY > b.posY : a.posX < b.posX;
    });
    grid.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A new row starts wherever y changes, which works only on sorted cells. Rows need exactly
        // equal y, hence the whole-unit positions.
        if (i == 0 || cells[i].posY != cells[i - 1].posY) grid.emplace_back();
        grid.back().emplace_back(cells[i].image);
    }
    rowsAmount = static_cast<int>(grid.size());
    emptyPage = cells.empty();
    // A remembered position the rebuilt grid no longer has (the page lost tiles) is pulled inside it.
    if (!emptyPage) {
        // The row is clamped first because the column's limit depends on it: (4, 3) in two rows,
        // the last with three images, becomes (2, 1).
        currentY = std::clamp(currentY, 0, rowsAmount - 1);
        currentX = std::clamp(currentX, 0, static_cast<int>(grid[std::size_t(currentY)].size()) - 1);
    }
    // Also called for an empty page, where Select disables the navigation.
    Select(currentX, currentY);
    blockade = false;
}

} // namespace InputUI
