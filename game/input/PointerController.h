// PointerController: turns raw input into Pointers and hands them to one receiver; its owner calls
// Update once per frame.
#pragma once

#include "game/input/IInputController.h"
#include "platform/core/Ref.h"

class PointerController {
public:
    /// The receiver is a scene object (a component implementing IInputController); once it is gone the
    /// controller hands pointers to nobody.
    explicit PointerController(IInputController& inputController) : inputController(&inputController) {}
    virtual ~PointerController() = default;

    virtual void Update() = 0;

protected:
    const platform::Ref<IInputController> inputController;
};
