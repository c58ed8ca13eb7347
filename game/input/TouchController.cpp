// TouchController: matching this frame's touches to the pointers of the previous one.
#include "game/input/TouchController.h"

#include "platform/input/Input.h"

#include <algorithm>

void TouchController::Update() {
    for (TouchPointer* gone : touchPointersToRemove)
        std::erase_if(touchPointers, [gone](const auto& p) { return p.get() == gone; });
    touchPointersToRemove.clear();

    const int count = platform::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const platform::Touch& touch = platform::Input::GetTouch(i);
        TouchPointer* pointer;
        if (touch.phase != platform::TouchPhase::Began && i < PointerCount()) {
            pointer = touchPointers[std::size_t(i)].get();
            pointer->Update(touch);
        } else {
            auto made = std::make_unique<TouchPointer>(touch);
            pointer = made.get();
            touchPointers.insert(touchPointers.begin() + i, std::move(made));
        }
        if (pointer->IsUp()) touchPointersToRemove.push_back(pointer);
        if (IInputController* receiver = inputController.get()) receiver->Point(*pointer);
    }
    // Pointers left over without a touch (the input state was reset under us) would never end.
    if (PointerCount() > count) {
        for (auto it = touchPointers.begin() + count; it != touchPointers.end(); ++it)
            std::erase(touchPointersToRemove, it->get());
        touchPointers.erase(touchPointers.begin() + count, touchPointers.end());
    }
}
