// EventSystem: turns the mouse and touches into pointer events on the UI (enter, exit, down, up, click) and
// keeps the selected object. One per scene; the latest enabled one is `current`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

/// Each frame (in its Update, or Process when called directly) it brings the canvases up to date and then:
/// - With touches on a touch screen (Input::touchSupported()), each touch is a pointer (pointerId =
///   fingerId): Began enters and presses, Ended/Canceled releases (clicking when released over the object
///   that was pressed) and exits.
/// - Otherwise the mouse is the pointer (pointerId -1 for the left button, -2 right, -3 middle; enter and
///   exit follow the left pointer, which also gets the presses of button 0). Without a touch screen Input
///   reports the left button as touch 0 too; the event system then uses the mouse, never both.
/// A pointer hits the top-most graphic under it (RaycastAll's first result). Enter and exit go to every
/// object from the hit object up to the first ancestor shared with the previous one; down goes to the first
/// object up the hierarchy with a down handler; up to the object that took the down; click to that object
/// when the release is over an object whose click handler is that same object. A press also selects the
/// first object up the hierarchy with a select handler (or clears the selection).
class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    /// The event system of the scene (the most recently enabled one), or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected.get(); }
    /// Sends deselect to the old object and select to the new one (null clears). Ignored while a change of
    /// selection is under way (a handler that selects from OnSelect/OnDeselect).
    void SetSelectedGameObject(GameObject* object);
    /// The object the pointer with that id is over (-1 = the mouse), or null.
    GameObject* hoveredObject(int pointerId = -1) const;
    bool IsPointerOverGameObject(int pointerId = -1) const { return hoveredObject(pointerId) != nullptr; }

    /// Every raycast target under `screenPosition` (pixels, y up), top-most first: root canvases by
    /// sortingOrder high to low, then drawing order last to first. Skips graphics that are disabled,
    /// inactive, not raycastTarget, outside their rect, or under a CanvasGroup that does not block raycasts.
    static void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results);
    /// The top-most hit, or an invalid result.
    static RaycastResult Raycast(Vector2 screenPosition);

    /// Fresh pointer data for sending events by hand (the keyboard navigator): pointerId -1, the mouse's
    /// position, this event system.
    PointerEventData MakePointerEventData() const;

    /// One frame of pointer processing (what Update does).
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pointer;
    Pointer& GetPointer(int id);
    void ProcessMouse();
    void ProcessTouches();
    void ProcessMove(Pointer& p, GameObject* hit);
    void ProcessPress(Pointer& p);
    void ProcessRelease(Pointer& p, GameObject* hit);
    void ReleaseAll();

    Ref<GameObject> selected;
    bool selecting = false;
    std::map<int, std::unique_ptr<Pointer>> pointers;
};

} // namespace platform
