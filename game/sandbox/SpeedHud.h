// SpeedHud: the driving sandbox's screen texts in the game's look: the speed, big and rounded, with its
// unit; the car's name; the gear and a "DRIFT" chip while the car drifts; a line of key help.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

class Car;

namespace platform {
class GameObject;
class Text;
} // namespace platform

class SpeedHud : public platform::Component {
public:
    static constexpr const char* unit = "KM/H";
    static constexpr const char* drift = "DRIFT";
    static constexpr const char* help =
        "\u2191/W GAS   \u2193/S BRAKE   \u2190\u2192/A D STEER   R RESET   C NEXT CAR   ESC QUIT";

    /// Builds the canvas and its boxes on this object (once).
    void Build();
    /// The car shown from now on: its name, and `number` of `count` in the catalogue.
    void Show(Car& car, const std::string& name, int number, int count);
    /// The car shown from now on, under a `label` of its own and a `title` (the track sandbox: the map).
    void Show(Car& car, const std::string& title, const std::string& label);
    /// The banner at the top centre (the clock, the finish); empty hides it.
    void SetMessage(const std::string& message);
    void SetHelp(const std::string& text);

    void Update() override;

    /// The speed as shown: Car::Speed rounded, halves to even.
    static int ShownSpeed(float speed);
    /// "N" at rest, "R" reversing, else the gear from 1.
    static std::string GearText(const Car& car);

    // The live texts (tests read them).
    platform::Ref<platform::Text> speedText, unitText, nameText, carNumberText, gearText, helpText,
        messageText;
    platform::Ref<platform::GameObject> driftChip, messageBox;

private:
    platform::Ref<Car> car;
};
