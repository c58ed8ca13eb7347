// Initializer: the race's start. Its start routine adds the selected map scene, applies the land's light,
// begins the HUD, takes the car from a fresh template and assembles the selected car, prepares the engine
// sound, waits for the map's set-up, takes the curtain away and runs the countdown; at "Set" the ghost
// starts, at "Go" the car, the control, the controller, the camera, the mini map and the motion blur. A
// restart builds the run again on the map scene already there: no loading, straight to the countdown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>

#include <memory>
#include <vector>

class Car;
class CameraController;
class CarTemplate;
class Controller;
class IControl;
class MapInitializer;
class UI;

namespace platform {
class GameObject;
class MotionBlur;
} // namespace platform

class Initializer : public platform::Component {
public:
    /// The race scene's initializer, or null.
    static inline platform::Ref<Initializer> current;
    /// The bot drives every race of this run (`--bot`).
    static inline bool botDrives = false;
    /// A scheme that drives instead of the player's (a replayed log); made once per race.
    static inline std::function<std::shared_ptr<IControl>(Car&)> schemeOverride;

    // Set by the scene.
    platform::Ref<UI> ui;
    platform::Ref<CameraController> cameraController;
    platform::Ref<platform::MotionBlur> motion;
    platform::Ref<platform::GameObject> curtain;

    /// The race now running (its controller), or null before the first one is built.
    Controller* CurrentController() const { return controller.get(); }
    Car* CurrentCar() const;
    /// The runs started since the scene was loaded (1 for the first).
    int Runs() const { return runs; }

    /// The restart: the run's objects go, a fresh car stands at the start, the countdown begins. Nothing
    /// is loaded. Safe at any moment of a race (also from the race menu while paused).
    void Restart();

    /// The countdown's two moments.
    void OnSet();
    void OnEnd();

    void Awake() override { current = this; }
    void Start() override;

private:
    platform::Routine Run();
    /// Steps 5 to 7 of the start: a fresh run (car, controller, clock, ghost, control).
    void BuildRun();
    void PlaceForUphill();
    /// The deltas against the raced ghost and the next medal's pace, when the option is on and there is
    /// ghost data (not in free ride).
    void BeginLiveDeltas(Controller& race, Car& car);
    void BeginCountdown();

    platform::Ref<CarTemplate> carTemplate;
    platform::Ref<Controller> controller;
    platform::Ref<MapInitializer> mapInitializer;
    std::vector<platform::Ref<platform::GameObject>> runObjects;
    int runs = 0;
};
