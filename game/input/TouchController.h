// TouchController: keeps one TouchPointer per current touch, in touch order, and hands each to the
// receiver once per frame; a pointer is handed out one last time in the frame its touch ends.
#pragma once

#include "game/input/PointerController.h"
#include "game/input/TouchPointer.h"

#include <memory>
#include <vector>

class TouchController final : public PointerController {
public:
    explicit TouchController(IInputController& inputController) : PointerController(inputController) {}

    /// Once per frame (after input is polled). With no touches the receiver is not called at all.
    void Update() override;

    int PointerCount() const { return static_cast<int>(touchPointers.size()); }

private:
    std::vector<std::unique_ptr<TouchPointer>> touchPointers; ///< one per current touch, in touch order
    std::vector<TouchPointer*> touchPointersToRemove;         ///< their touch ended in the previous frame
};
