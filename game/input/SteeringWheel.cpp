// SteeringWheel: the wheel's and the pedals' axes.
#include "game/input/SteeringWheel.h"

#include "platform/input/Input.h"

using platform::Input;

bool SteeringWheel::Gas() const {
    return Input::GetAxis("Vertical") > 0;
}

// BrakePressed decides: -1 and 0 are released, while -0.5 or 0.3 brakes, however lightly pressed.
bool SteeringWheel::Brake() const {
    return BrakePressed(Input::GetAxis("BrakePedal"));
}

float SteeringWheel::WheelRotation() const {
    return Input::GetAxis("Horizontal");
}
