// IInputController: the receiver a pointer controller hands every live pointer to, once per frame.
#pragma once

class Pointer;

class IInputController {
public:
    virtual ~IInputController() = default;
    /// Called once per frame for each live pointer, in touch order. The pointer is valid during the call.
    virtual void Point(Pointer& pointer) = 0;
};
