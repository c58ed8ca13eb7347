// Library: the static registry through which the live objects of the current scene find each other.
#pragma once

class Car;
class Controller;
class UI;
class Stock;
class SoundController;

/// Each one-per-scene object registers itself here when it starts; nothing is cleared when a scene
/// closes, the successor overwrites it. An entry may point to a destroyed object after a scene change
/// until its successor starts, so only components of the current scene read it. Not owned.
struct Library {
    static inline Car* car = nullptr;               ///< set when the race start routine takes the car
    static inline Controller* controller = nullptr; ///< set when the race controller begins at "Go"
    static inline UI* ui = nullptr;                 ///< set when the race HUD begins
    static inline Stock* stock = nullptr;           ///< set when the catalogue component is created
    static inline SoundController* sound = nullptr; ///< set when the sound controller is created
};
