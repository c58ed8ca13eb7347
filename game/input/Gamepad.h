// Gamepad: the right trigger or the bound gas button for gas, the left trigger or the bound brake button
// for the brake, the stick and the d-pad ("Horizontal") or the bound steering buttons to steer.
#pragma once

#include "game/input/IControl.h"

class Gamepad : public IControl {
public:
    bool Assistance() const override { return true; }
    bool Gas() const override;
    bool Brake() const override;
    float WheelRotation() const override;
    void Update() override {}
};
