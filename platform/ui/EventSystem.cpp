// EventSystem: pointer raycasts and the enter/exit/down/up/click sequence for the mouse and touches.
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace platform {

// Turns mouse and touch state into enter, exit, down, up and click events on UI objects. Each
// frame Process updates the canvases and then takes either the touch path or the mouse path; both
// raycast, store the hit in a Pointer kept by id, and drive it through ProcessMove, ProcessPress
// and ProcessRelease. A release decides on a click from what the press stored, so a Pointer has to
// survive between frames. Enabled systems sit in one shared list, whose last entry is the current
// one.
GameObject* BaseEventData::selectedObject() const {
    return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}
constexpr float doubleClickTime = 0.3f; ///< seconds between two presses that count as a double click

// Null when either object is null or they share no ancestor; ProcessMove's climbs then run to the
// top of the hierarchy.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = &a->transform(); t; t = t->parent())
        if (b->transform().IsChildOf(*t)) return &t->gameObject();
    return nullptr;
}
} // namespace

struct EventSystem::Pointer {
    explicit Pointer(EventSystem* system) : data(system) {}
    PointerEventData data;
    bool seen = false;     ///< touches: reported this frame
    bool finished = false; ///< touches: ended or cancelled this frame
};

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() {
    std::erase(Systems(), this);
}

EventSystem* EventSystem::current() {
    return Systems().empty() ? nullptr : Systems().back();
}

void EventSystem::OnEnable() {
    // Erasing first keeps one entry per system and moves a re-enabled one to the back, where
    // current() looks.
    std::erase(Systems(), this);
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    ReleaseAll();
    std::erase(Systems(), this);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting || object == selected.get()) return;
    selecting = true;
    BaseEventData data(this);
    GameObject* previous = selected.get();
    // Stored before either event goes out, so a deselect handler that asks for the selection
    // already sees the new object.
    selected = object;
    ExecuteEvents::Execute(previous, data, ExecuteEvents::deselectHandler);
    ExecuteEvents::Execute(object, data, ExecuteEvents::selectHandler);
    selecting = false;
}

GameObject* EventSystem::hoveredObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : it->second->data.pointerEnter.get();
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    results.clear();
    std::vector<Canvas*> canvases = Canvas::RootCanvasesInOrder();
    std::vector<GraphicEntry> entries;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        entries.clear();
        CollectGraphics(**c, entries);
        // Later entries draw on top, so the list is read backwards. The index becomes the depth:
        // within one canvas, a larger depth is nearer the front.
        for (int i = int(entries.size()) - 1; i >= 0; --i) {
            const GraphicEntry& e = entries[std::size_t(i)];
            if (!e.blocksRaycasts || !e.graphic->raycastTarget || !e.graphic->Raycast(screenPosition))
                continue;
            RaycastResult r;
            r.gameObject = &e.graphic->gameObject();
            r.graphic = e.graphic;
            r.sortingOrder = (*c)->sortingOrder;
            r.depth = i;
            r.screenPosition = screenPosition;
            results.push_back(std::move(r));
        }
    }
}

RaycastResult EventSystem::Raycast(Vector2 screenPosition) {
    std::vector<RaycastResult> results;
    RaycastAll(screenPosition, results);
    return results.empty() ? RaycastResult{} : results.front();
}

PointerEventData EventSystem::MakePointerEventData() const {
    PointerEventData data(const_cast<EventSystem*>(this));
    data.pointerId = -1;
    data.position = Input::mousePosition();
    return data;
}

EventSystem::Pointer& EventSystem::GetPointer(int id) {
    auto& slot = pointers[id];
    // The first use of an id creates its pointer. Touch pointers are erased when the finger goes,
    // while the mouse's stay until ReleaseAll.
    if (!slot) {
        slot = std::make_unique<Pointer>(this);
        slot->data.pointerId = id;
    }
    return *slot;
}

void EventSystem::Update() {
    Process();
}

void EventSystem::Process() {
    Canvas::ForceUpdateCanvases();
    if (Input::touchSupported() && Input::touchCount() > 0) {
        ProcessTouches();
    } else {
        // Touches that ended without being reported (input reset) let go of what they held.
        for (auto it = pointers.begin(); it != pointers.end();) {
            // Mouse pointers have the negative ids -1 to -3 and are kept.
            if (it->first >= 0) {
                ProcessRelease(*it->second, nullptr);
                ProcessMove(*it->second, nullptr);
                it = pointers.erase(it);
            } else {
                ++it;
            }
        }
        ProcessMouse();
    }
}

void EventSystem::ProcessMouse() {
    const Vector2 position = Input::mousePosition();
    const RaycastResult hit = Raycast(position);
    for (int button = 0; button < 3; ++button) {
        Pointer& p = GetPointer(-1 - button);
        p.data.delta = position - p.data.position;
        p.data.position = position;
        p.data.button = PointerEventData::InputButton(button);
        p.data.pointerCurrentRaycast = hit;
        // Moving all three button pointers would send every enter and exit three times. The move
        // comes before the press, so an object is entered before it is pressed.
        if (button == 0) ProcessMove(p, hit.gameObject.get());
        if (Input::GetMouseButtonDown(button)) ProcessPress(p);
        // Handled after the press, so a button that goes down and up within one frame still
        // clicks.
        if (Input::GetMouseButtonUp(button)) ProcessRelease(p, hit.gameObject.get());
    }
}

void EventSystem::ProcessTouches() {
    // Cleared up front so that a touch absent from this frame's list shows up as unseen in the
    // loop at the end.
    for (auto& [id, p] : pointers)
        p->seen = p->finished = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        Pointer& p = GetPointer(touch.fingerId);
        p.seen = true;
        p.data.position = touch.position;
        p.data.delta = touch.deltaPosition;
        p.data.button = PointerEventData::InputButton::Left;
        const RaycastResult hit = Raycast(touch.position);
        p.data.pointerCurrentRaycast = hit;
        switch (touch.phase) {
        case TouchPhase::Began:
            ProcessMove(p, hit.gameObject.get());
            ProcessPress(p);
            break;
        case TouchPhase::Ended:
            // Releasing before the exit sends the click while the object is still hovered.
            ProcessRelease(p, hit.gameObject.get());
            ProcessMove(p, nullptr);
            p.finished = true;
            break;
        case TouchPhase::Canceled:
            ProcessRelease(p, nullptr); // no click
            ProcessMove(p, nullptr);
            p.finished = true;
            break;
        default:
            ProcessMove(p, hit.gameObject.get());
            break;
        }
    }
    for (auto it = pointers.begin(); it != pointers.end();) {
        Pointer& p = *it->second;
        if (it->first < 0) {
            ++it;
            continue;
        }
        if (!p.seen) { // gone without an Ended: let go without a click
            ProcessRelease(p, nullptr);
            ProcessMove(p, nullptr);
        }
        // A touch pointer lives only while its finger is down.
        it = !p.seen || p.finished ? pointers.erase(it) : std::next(it);
    }
}

// Moves the hover to `target`, sending exits innermost first and then enters. If A holds B and D,
// and B holds C, going from C to D exits C and B and enters D; A is the common root and hears
// nothing. The hovered list ends as D, A.
void EventSystem::ProcessMove(Pointer& p, GameObject* target) {
    PointerEventData& d = p.data;
    GameObject* entered = d.pointerEnter.get();
    if (!target || !entered) {
        // Leave everything hovered (also what remains of an object that went away).
        auto hovered = std::move(d.hovered);
        // The list was moved out so that handlers cannot disturb the loop below; a moved-from
        // vector has no guaranteed contents, hence the clear.
        d.hovered.clear();
        for (auto& ref : hovered) // innermost first
            ExecuteEvents::Execute(ref.get(), d, ExecuteEvents::pointerExitHandler);
        d.pointerEnter.reset();
        if (!target) return;
        entered = nullptr;
    }
    if (entered == target) return;
    GameObject* common = CommonRoot(entered, target);
    if (entered) {
        for (Transform* t = &entered->transform(); t && &t->gameObject() != common; t = t->parent()) {
            GameObject* g = &t->gameObject();
            ExecuteEvents::Execute(g, d, ExecuteEvents::pointerExitHandler);
            std::erase_if(d.hovered, [g](const Ref<GameObject>& r) { return r.get() == g || !r; });
        }
    }
    // Set before the enter events, so their handlers already see the new target in the event data.
    d.pointerEnter = target;
    std::vector<Ref<GameObject>> added;
    for (Transform* t = &target->transform(); t && &t->gameObject() != common; t = t->parent()) {
        GameObject* g = &t->gameObject();
        ExecuteEvents::Execute(g, d, ExecuteEvents::pointerEnterHandler);
        added.emplace_back(g);
    }
    // Keep innermost first: the new chain, then what stays hovered above the common root.
    added.insert(added.end(), d.hovered.begin(), d.hovered.end());
    d.hovered = std::move(added);
}

// Starts a press from the pointer's stored raycast. It belongs to the first object upwards that
// handles down or, failing that, the first that handles click, so an object with only a click
// handler can still be clicked.
void EventSystem::ProcessPress(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
    d.eligibleForClick = true;
    d.delta = Vector2::zero;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.used = false;
    if (d.button == PointerEventData::InputButton::Left)
        SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(hit));

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(hit, d, ExecuteEvents::pointerDownHandler);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Presses on one object at 1.0 s and 1.2 s give a clickCount of 2. A third at 1.6 s starts
    // again at 1, because the gap is measured from the latest press and 0.4 is too long.
    const float now = Time::unscaledTime();
    if (pressed && d.lastPress.get() == pressed && now - d.clickTime < doubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
}

// Ends the press. A null `target` has no click handler, so the pressed object gets its up event
// but no click; cancelled touches and ReleaseAll use this.
void EventSystem::ProcessRelease(Pointer& p, GameObject* target) {
    PointerEventData& d = p.data;
    GameObject* pressed = d.pointerPress.get();
    if (pressed) ExecuteEvents::Execute(pressed, d, ExecuteEvents::pointerUpHandler);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    if (pressed && pressed == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute(pressed, d, ExecuteEvents::pointerClickHandler);
    d.eligibleForClick = false;
    // The next press compares itself with this to count double clicks, so it must be saved before
    // pointerPress is reset.
    d.lastPress = d.pointerPress;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
}

void EventSystem::ReleaseAll() {
    for (auto& [id, p] : pointers) {
        ProcessRelease(*p, nullptr);
        ProcessMove(*p, nullptr);
    }
    pointers.clear();
}

} // namespace platform
