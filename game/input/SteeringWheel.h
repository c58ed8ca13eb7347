// SteeringWheel: a wheel with pedals. The gas pedal is "Vertical", the brake pedal "BrakePedal" (a pedal
// resting at -1 or at 0 is released), the wheel "Horizontal". The wheel already gives the driver a
// progressive lock, so the car steers without the assisted filter.
#pragma once

#include "game/input/IControl.h"

class SteeringWheel : public IControl {
public:
    bool Assistance() const override { return false; }
    bool Gas() const override;
    bool Brake() const override;
    float WheelRotation() const override;
    void Update() override {}

    /// The brake pedal's reading counts as pressed.
    static bool BrakePressed(float pedal) { return pedal != 0 && pedal > -1; }
};
