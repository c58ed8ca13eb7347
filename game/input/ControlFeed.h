// ControlFeed: writes a driving scheme's values into a car once per frame, as the race's control does:
// the scheme's Update, then gas, brake and steering into the car, which reads them in its physics steps.
// The sandbox and the tests drive a car with it (the bot, a recorded log, any IControl). While an input log
// is written, each frame's values go into its "drive" channel; while one is played, those values drive.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>

class Car;
class IControl;

class ControlFeed : public platform::Component {
public:
    /// Feeds `control` into `car` from the next frame on; the car gets the scheme's steering filter
    /// (assisted or raw). Call after Car::Begin, which sets up what the filter reads.
    void Begin(Car& car, std::shared_ptr<IControl> control);
    /// Stops feeding: the car keeps the values it was given last.
    void Stop();

    Car* car() const { return driven.get(); }
    IControl* control() const { return scheme.get(); }
    /// Frames fed since Begin.
    long frames() const { return fed; }

    void Update() override;

private:
    platform::Ref<Car> driven;
    std::shared_ptr<IControl> scheme;
    long fed = 0;
};
