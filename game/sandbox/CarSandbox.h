// CarSandbox: the driving sandbox, where the car's handling is tried and tuned: the test ground, a
// catalogue car assembled and started as a race starts it, keyboard and gamepad driving, a chase view,
// the engine sound and the speed on screen. `zarn --sandbox car [--car K]` starts it.
#pragma once

#include "game/sandbox/TestGround.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

class Car;
class CarTemplate;
class ChaseCamera;
class SandboxDriver;
class SpeedHud;
class Stock;
struct CarInfo;

/// The names LoadCarSandbox takes: "car", and "car/drive" (the same ground with a scripted drive: gas
/// down the start straight, a braking drift into the first bend, then round and round the road).
std::vector<std::string> CarSandboxNames();

/// Asks for the car sandbox `name` (loaded at the end of this frame) with the catalogue car `carKey`
/// (its key, any case; empty = the catalogue's first car). Reads the catalogue first when the game has
/// not. An unknown name or car is an error listing the known ones.
platform::Status LoadCarSandbox(std::string_view name, std::string_view carKey = {});

class CarSandbox : public platform::Component {
public:
    /// Build index of the sandbox scene, clear of the game's scenes and of the UI sandbox.
    static constexpr int buildIndex = 1001;
    /// Height above the ground at which a car is put down.
    static constexpr float dropHeight = 0.1f;
    /// The sandbox of the running scene (tests reach it here).
    static inline platform::Ref<CarSandbox> instance;

    TestGround ground;
    int carIndex = 0;
    bool scripted = false;
    platform::Ref<Stock> stock;
    platform::Ref<ChaseCamera> camera;
    platform::Ref<SpeedHud> hud;
    platform::Ref<SandboxDriver> driver;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Assembles catalogue car `index` at `position` (on the ground) turned to `heading` (yaw degrees),
    /// starts it and gives it the controls, the view and the HUD; the car driven before goes away.
    void Assemble(int index, const platform::Vector3& position, float heading);
    /// The same car again at the start.
    void ResetCar();
    /// The next catalogue car (after the last, the first) where the car is now, facing its way.
    void NextCar();

    /// The car driven now; null before the first assembly.
    Car* CurrentCar() const;
    const CarInfo& CurrentInfo() const;
    int CarCount() const;

private:
    platform::Ref<CarTemplate> current;
};
