#include "game/input/Control.h"

#include "game/car/Car.h"
#include "game/input/DriveLog.h"
#include "game/input/IControl.h"
#include "platform/input/Input.h"

namespace {
class KeysOnly : public IControl {
public:
    bool Assistance() const override { return true; }
    bool Gas() const override { return platform::Input::GetAxisRaw("Vertical") > 0; }
    bool Brake() const override { return platform::Input::GetAxisRaw("Vertical") < 0; }
    float WheelRotation() const override { return platform::Input::GetAxis("Horizontal"); }
    void Update() override {}
};
} // namespace

void Control::Begin(Car& target, platform::Transform*) {
    car = &target;
    control = forcedScheme ? forcedScheme : std::make_shared<KeysOnly>();
    control->Assistance() ? target.AddAssistance() : target.RemoveAssistance();
}

void Control::RunUpdate() {
    using platform::Input;
    if ((Input::GetKeyDown(platform::KeyCode::Escape) || Input::GetGamepadButtonDown(0, 1)) && onPause) onPause();
    if (Input::GetKeyDown(platform::KeyCode::R) && onRestart) onRestart();
    Car* c = car.get();
    if (!c || !control) return;
    control->Update();
    DriveLog::Record(*control);
    if (const std::optional<DriveLogValues> logged = DriveLog::Read()) {
        DriveLog::Drive(*c, *logged);
        return;
    }
    c->gasPressed = control->Gas();
    c->brakePressed = control->Brake();
    c->wheelRotationValue = control->WheelRotation();
}
