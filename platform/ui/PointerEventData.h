// BaseEventData and PointerEventData: what the event system tells handlers about an event and its pointer.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace platform {

class EventSystem;
class Graphic;

/// One hit of a pointer raycast.
struct RaycastResult {
    Ref<GameObject> gameObject; ///< the object of the graphic that was hit
    Ref<Graphic> graphic;
    int sortingOrder = 0;   ///< of its root canvas
    int depth = 0;          ///< drawing position inside the canvas (higher = on top)
    Vector2 screenPosition; ///< pixels, y up
    bool isValid() const { return bool(gameObject); }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem;
    /// A handler may set it to tell later handlers that the event was dealt with.
    bool used = false;
    void Use() { used = true; }
    /// The event system's selected object when the event was made.
    GameObject* selectedObject() const;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    /// -1, -2, -3 for the mouse's left, right and middle buttons; a touch's fingerId (>= 0) for touches.
    int pointerId = -1;
    Vector2 position;      ///< pixels, y up
    Vector2 delta;         ///< pixels moved since the previous frame
    Vector2 pressPosition; ///< where the press began
    InputButton button = InputButton::Left;
    int clickCount = 0;  ///< 2 for a double click, ...
    float clickTime = 0; ///< unscaled time of the last click
    bool eligibleForClick = false;

    Ref<GameObject> pointerEnter;    ///< the object the pointer is over (that took the enter event)
    Ref<GameObject> pointerPress;    ///< the object that took the down event (or will take the click)
    Ref<GameObject> rawPointerPress; ///< the object hit when the press began
    Ref<GameObject> lastPress;       ///< pointerPress of the previous press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// Objects that received an enter event and no exit yet (the hit object and its ancestors).
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

} // namespace platform
