// Garage: the window after the section choice. It shows the car on a turntable (turned by a mouse drag,
// a finger or the right stick), its name and four figures, and lets the player choose a skin and a
// colour (locked by the account level) and, in a free ride, the car. Confirming stores the choice in the
// car customisation and hands over to what the menu does next.
#pragma once

#include "game/input/IInputController.h"
#include "game/menu/MenuScreens.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CarInfo;
struct Skin;
class TouchController;

namespace platform {
class Camera;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace platform

namespace MainMenu {

class Garage : public Screen, public IInputController {
public:
    enum class Availability { Available = 0, Unlockable = 1 };

    /// The car being shown.
    struct Car {
        Availability availability = Availability::Available;
        const CarInfo* carInfo = nullptr;
        int carId = 0;
        int skinId = 0;
        int colorId = 0;
    };

    /// Degrees per screen width of a drag (against the drag), and the angle a car is first shown at.
    static constexpr float rotationSpeed = 140;
    static constexpr float startRotation = 120;
    /// Skins above this index have no level requirements.
    static constexpr int unlockableSkins = 1;

    static const platform::Prefab& Template();

    // What the controls do.
    /// Next (true) or previous car in a free ride, skin otherwise, with wrap-around.
    void Change(bool next);
    /// Next or previous skin of the car shown.
    void ChangeSkin(bool next);
    /// Colour `colorId` of the skin shown, unless its swatch is locked; stored at once while the skin
    /// shown is available.
    void SetCarColor(int colorId);
    /// The main button: stores the skin and colour and completes the window, or shows the level the
    /// skin needs.
    void Select();

    /// Turns the car by a pressed pointer's horizontal movement.
    void Point(Pointer& pointer) override;

    const Car& Shown() const { return car; }
    float LocalRotation() const { return localRotation; }
    /// The swatches shown (unlocked colours of the skin), by colour index; hidden ones are inactive.
    bool ColorShown(int colorId) const;
    bool IsFreeRide() const { return freeRide; }

    /// Availability of skin `skinId` of a car at an account level.
    static Availability SkinAvailability(const CarInfo& car, int skinId, int level);
    /// A colour's swatch is shown: every colour of skins above unlockableSkins, else by level.
    static bool ColorUnlocked(const Skin& skin, int skinId, int colorId, int level);
    /// The garage's figures: "180 KM/h", "6.5 s", "Turbo" or "N/A", "FR".
    static std::string SpeedText(const CarInfo& car);
    static std::string AccelerationText(const CarInfo& car);
    static std::string MotorText(const CarInfo& car);
    static std::string DrivetrainText(const CarInfo& car);

    // Set when the window is built.
    platform::Ref<platform::Text> nameText, maxSpeedText, accelerationText, motorText, skinText, buttonText;
    platform::Ref<platform::Image> speedBar, accelerationBar;
    std::vector<platform::Ref<platform::Image>> drivetrainChips;
    platform::Ref<platform::Transform> colorsContainer;
    platform::Ref<platform::GameObject> skinStepper;

    void Update() override;
    /// Changes whenever the turntable stage would look different: the turn, the model, the skin and the
    /// colour shown (the stage's camera tells it, so a still garage skips its frames).
    std::uint64_t StageSignature() const;

protected:
    void OnCreate() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    /// Makes the car's skin on the turntable, the figures and the colour bar.
    void CreateCar();
    void CreateSkin();
    void RebuildColors();
    void WriteStats();
    void ShowRotation();
    void SetSkin(int skinId);
    void MakeStage();
    void DropStage();

    Car car;
    int level = 1;
    bool freeRide = false;
    float localRotation = startRotation;
    std::vector<Look::TileParts> swatches; ///< one per colour of the skin shown; children of the window
    platform::Ref<platform::GameObject> stage;
    platform::Ref<platform::Transform> turntable;
    platform::Ref<platform::GameObject> model;
    std::unique_ptr<TouchController> pointerController;
    platform::Vector2 lastMouse{};
    bool dragging = false;
};

} // namespace MainMenu
