// CarInfo: the authored record of one car: driving figures, wheels, engine sound data and skins.
#pragma once

#include "game/car/Motor.h"
#include "game/catalogue/Skin.h"
#include "game/core/Drivetrain.h"
#include "game/core/DrivingPhysic.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

struct CarInfo {
    /// Steer angles in degrees by speed band.
    struct WheelsRotation {
        float max = 24;
        float firstPhase = 16;
        float secondPhase = 7;
        float thirdPhase = 2;

        /// 0 = max, 1 = firstPhase, 2 = secondPhase, any other index thirdPhase.
        float operator[](int index) const;
    };

    struct Wheel {
        float size = 0.175f;                        ///< wheel radius, world units
        platform::Vector3 center{0.0f, 0.1f, 0.0f}; ///< wheel collider centre
    };

    /// Engine sound data: pitch pairs, x = pitch at the start and y = at the end of a sweep.
    struct Sound {
        std::string clip;                     ///< asset key of the looping engine sample (sound generator)
        std::vector<platform::Vector2> idle;  ///< idle sweeps, cycled; at least one
        std::vector<platform::Vector2> vmax;  ///< top-speed sweeps, cycled; at least one
        std::vector<platform::Vector2> gears; ///< bottom and top pitch of each of the motor's gears
        platform::Vector2 slow;               ///< run-down sweep (x differs from y)
    };

    std::string key;             ///< asset name (no spaces): the preferences' key of the car
    std::string name;            ///< display name shown in the garage
    int maxSpeed = 0;            ///< top speed in the speed units of the car's Speed; shown in the garage
    float acceleration = 0;      ///< acceleration time in seconds, shown in the garage only
    float accelerationPower = 0; ///< torque factor handed to the car as its acceleration
    Drivetrain drivetrain = Drivetrain::FF; ///< shown in the garage only; every car drives the front
    Motor::Type motor = Motor::Type::NaturallyAspirated; ///< torque curve family
    DrivingPhysic physic = DrivingPhysic::Standard;      ///< wheel friction and drift handling class
    int brake = 300;                                     ///< brake torque of every wheel while braking
    WheelsRotation wheelsRotation;
    float cameraDistanceMultiplier = 1; ///< size factor: camera distances, 1/factor model scale in the garage
    float damageMultiplier = 1;         ///< factor on collision impacts
    Wheel wheel;
    Sound sound;
    std::vector<Skin> skins; ///< index = skin id; 1 to 4 of them
    int id = 0;              ///< position in the catalogue's car list (set by the loader)

    /// The asset name: the key under which the preferences keep the car's skin and colour.
    const std::string& CarName() const { return key; }
    /// Index of this car in the stock's car list.
    int Id() const { return id; }
    /// The skin chosen in the garage (Preference::GetCarSkin); 0 when the stored id is not one of the
    /// car's skins, so a stale or edited profile still races with a real skin.
    int CurrentSkinId() const;
    const Skin& CurrentSkin() const;
};
