// ControlFeed: one frame of a driving scheme into the car.
#include "game/input/ControlFeed.h"

#include "game/car/Car.h"
#include "game/input/DriveLog.h"
#include "game/input/IControl.h"
#include "platform/input/InputLog.h"

// A null scheme is accepted: the car loses its assistance and Update feeds nothing.
void ControlFeed::Begin(Car& car, std::shared_ptr<IControl> control) {
    driven = &car;
    scheme = std::move(control);
    fed = 0;
    if (scheme && scheme->Assistance())
        car.AddAssistance();
    else
        car.RemoveAssistance();
}

void ControlFeed::Stop() {
    scheme.reset();
}

void ControlFeed::Update() {
    Car* target = driven.get();
    if (!target || !scheme) return;
    // The scheme must update first, because Feed reads its values for both the log and the car.
    scheme->Update();
    DriveLog::Feed(*scheme, *target);
    ++fed;
}
