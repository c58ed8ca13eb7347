// CarCreator: assembles the race car once per race: paint, model parts, wheels, effects, camera anchor
// and the night head light.
#pragma once

struct CarInfo;
class CarTemplate;

namespace platform {
class Component;
class Prefab;
} // namespace platform

class CarCreator {
public:
    /// Performs the whole assembly and keeps nothing. `model` is the current skin's model template (it
    /// must hold a CarModel with at least four wheels), `lightHost` runs the pop-up light routine (the
    /// race HUD, so it plays during the countdown), `night` is whether the track is at night.
    CarCreator(const CarInfo& info, CarTemplate& target, const platform::Prefab& model,
               platform::Component& lightHost, bool night);
    /// The same with the current skin's built-in model (CarModels, by the skin's model key).
    CarCreator(const CarInfo& info, CarTemplate& target, platform::Component& lightHost, bool night);
};
