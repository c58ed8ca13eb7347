// Keyboard: W or the bound gas key for gas, S, the space bar or the bound brake key for the brake,
// "Horizontal" (A/D, the arrows) or the bound steering keys to steer; a pad's triggers work as well.
#pragma once

#include "game/input/IControl.h"

class Keyboard : public IControl {
public:
    bool Assistance() const override { return true; }
    bool Gas() const override;
    bool Brake() const override;
    float WheelRotation() const override;
    void Update() override {}
};
