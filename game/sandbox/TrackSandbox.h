// TrackSandbox: a map's section to drive without the race around it: the map scene added to a small
// driving scene as the race adds it, the land's light, a catalogue car at the start, the chase view and
// the sandbox's keys (or the bot at the wheel), and the finish that ends the drive with the time.
// `zarn --sandbox track --map M [--uphill] [--section S] [--car K] [--bot | --touch LAYOUT]` starts it.
#pragma once

#include "game/persistence/Preference.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Car;
class CarTemplate;
class ChaseCamera;
class Control;
class Controller;
class IControl;
class SandboxDriver;
class SpeedHud;
class Stock;

struct TrackSandboxOptions {
    std::string map = "0"; ///< a map number 0 to 8 or a map's name (any case)
    bool uphill = false;
    std::string section = "A"; ///< A, B, C or F (full route), or 0 to 3
    std::string car;           ///< a car's key (any case); empty = the direction's default car
    bool bot = false;          ///< the bot drives
    /// A touch layout to drive with (recommend, simple, arrows, wheel, accelerometer; any case), its
    /// graphics over the road; the mouse is the finger. Empty: the sandbox's keys and pads.
    std::string touch;
};

/// Asks for the track sandbox (loaded at the end of this frame). Unknown maps, sections or cars are
/// errors listing the known ones.
platform::Status LoadTrackSandbox(const TrackSandboxOptions& options);

class TrackSandbox : public platform::Component {
public:
    static constexpr int buildIndex = 1002;
    static inline platform::Ref<TrackSandbox> instance;

    platform::Ref<Stock> stock;
    platform::Ref<ChaseCamera> camera;
    platform::Ref<SpeedHud> hud;
    platform::Ref<SandboxDriver> driver;
    platform::Ref<Controller> controller;
    bool useBot = false;
    /// Drive with this touch layout through the race's control (see TrackSandboxOptions::touch).
    std::optional<Preference::Control> touchScheme;

    /// Physics steps from the start of the drive to the finish (or to now), 14 ms of race time each.
    int steps = 0;
    bool started = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    Car* CurrentCar() const;
    /// The race time so far in milliseconds.
    int Score() const { return steps * 14; }
    bool Finished() const;
    /// The bot at the wheel, when it drives.
    IControl* Bot() const { return bot.get(); }

private:
    platform::Routine Run();

    platform::Ref<CarTemplate> current;
    std::shared_ptr<IControl> bot;
    platform::Ref<Control> touchControl;
};
