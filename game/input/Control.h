// Control: the race's driving control (interim keyboard-only form until the schemes land).
#pragma once

#include "game/persistence/Preference.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>

class Car;
class IControl;
namespace platform {
class Transform;
}

class Control : public platform::Component {
public:
    std::function<void()> onPause;
    std::function<void()> onRestart;
    /// Set before Begin to drive with this scheme instead of the preference's (the bot, a replayed log).
    std::shared_ptr<IControl> forcedScheme;
    void Begin(Car& car, platform::Transform* inGame);
    void RunUpdate();
    IControl* Scheme() const { return control.get(); }
    static bool IsTouchScheme(Preference::Control value) { return static_cast<int>(value) <= 4; }

private:
    platform::Ref<Car> car;
    std::shared_ptr<IControl> control;
};
