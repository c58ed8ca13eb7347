// Control: the race's driving control. At the start it makes the scheme the player chose in the options
// and gives the car the scheme's steering filter; once per frame it opens the pause menu or restarts on
// their keys and buttons, polls the scheme and writes gas, brake and steering into the car.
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
    /// Toggles the pause menu: the Escape key, the first pad's East button, the bound pause key or button,
    /// or a touch landing in the top-left corner with a touch scheme.
    std::function<void()> onPause;
    /// Restarts the race at once: the bound restart key (R) or button, or the pad's Back button.
    std::function<void()> onRestart;
    /// Set before Begin to drive with this scheme instead of the preference's (the bot, a replayed log).
    std::shared_ptr<IControl> forcedScheme;

    /// Makes the scheme of Preference::control and sets the car's steering filter by its Assistance. The
    /// touch layouts put their graphics under `inGame` (the HUD's in-game part; null: no graphics).
    void Begin(Car& car, platform::Transform* inGame);
    /// Once per frame while the race runs (also while paused).
    void RunUpdate();

    IControl* Scheme() const { return control.get(); }
    Car* car() const { return driven.get(); }

    /// The five touch layouts (Recommend .. Accelerometer).
    static bool IsTouchScheme(Preference::Control value) { return static_cast<int>(value) <= 4; }
    /// A new scheme of `value`; touch layouts put their graphics under `inGame` and call `onPause` for
    /// the pause corner.
    static std::shared_ptr<IControl> MakeScheme(Preference::Control value, platform::Transform* inGame,
                                                std::function<void()> onPause);

private:
    void Pause() {
        if (onPause) onPause();
    }

    platform::Ref<Car> driven;
    std::shared_ptr<IControl> control;
};
