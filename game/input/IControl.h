// IControl: a driving scheme reduced to what the car takes: gas, brake, a steering value and whether the
// car should steer through the assisted filter. Update is called once per frame before the values are
// read; the race's control writes them into the car.
#pragma once

class IControl {
public:
    virtual ~IControl() = default;
    virtual bool Assistance() const = 0;
    virtual bool Gas() const = 0;
    virtual bool Brake() const = 0;
    virtual float WheelRotation() const = 0; ///< -1 full left .. +1 full right
    virtual void Update() = 0;
};
