// ControlFeed: one frame of a driving scheme into the car.
#include "game/input/ControlFeed.h"

#include "game/car/Car.h"
#include "game/input/DriveLog.h"
#include "game/input/IControl.h"
#include "platform/input/InputLog.h"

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
    scheme->Update();
    DriveLog::Record(*scheme);
    // A played log gives the car the values it was given when the log was written, whatever the
    // scheme makes of the replayed input now (the bot need not be there, nor behave the same).
    if (const std::optional<DriveLogValues> logged = DriveLog::Read()) {
        DriveLog::Drive(*target, *logged);
    } else {
        target->PressGas(scheme->Gas());
        target->PressBrake(scheme->Brake());
        target->RotateWheel(scheme->WheelRotation());
    }
    ++fed;
}
