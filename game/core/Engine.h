// Engine: every game-wide constant, grouped by what it is about.
#pragma once

#include <array>
#include <cstdint>

struct Engine {
    static constexpr std::uint8_t appVersion = 3; ///< written to the profile at every orderly quit
    static constexpr int fps = 50;                ///< physics steps per real second (0.014 scaled s / 0.7)
    static constexpr float timeScale = 0.7f;      ///< the time scale during play
    static constexpr float timeMultiplier = 1.4285714f; ///< 1 / 0.7: scaled time to real time
    static constexpr float realSecondsPerFrame = 0.02f; ///< real duration of one physics step
    static constexpr float fixedDeltaTime = 0.014f;     ///< the physics step, in scaled seconds
    static constexpr float timeScaleWindows = 0.9f;     ///< desktop time scale of the original design; unused
    static constexpr float timeScaleGhost = 0.7f;       ///< time scale recorded in every ghost file
    static constexpr int carsAmount = 7;
    static constexpr int maxColorVariants = 10;
    static constexpr int maxSkin = 4;
    static constexpr int medalsAmount = 4;
    /// Length of a medal run relative to the platinum run: bronze, silver, gold, platinum.
    static constexpr std::array<float, 4> medalsMultiplier{1.2f, 1.09f, 1.04f, 1.0f};

    struct Account {
        static constexpr int maxLevel = 200;
        static constexpr int requiredExp = 2000;
        static constexpr float expMultiplier = 1.04f;
        static constexpr std::uint8_t dailyRewards = 3;
        static constexpr int fullMapExpMultilier = 4;
    };
    struct Time {
        static constexpr float decimals = 1000;       ///< the race clock keeps thousandths of a second
        static constexpr float visibleDecimals = 100; ///< times are shown to hundredths
        static constexpr float hiddenDecimals = 10;   ///< divisor of a score before medal comparison
    };
    struct Car {
        static constexpr float speedMultiplier = 7.68f; ///< shown speed = |velocity| x this
        static constexpr float maxSpeed = 200;          ///< declared top of the speed scale
        static constexpr int gears = 5;                 ///< declared gear count
        struct Wheel {
            static constexpr float rotatingSpeed = 0.05f; ///< steering speed of a wheel
        };
    };
    struct Highscore {
        static constexpr std::uint8_t rowsAmount = 50;
    };
    struct Map {
        static constexpr std::uint8_t amount = 9;
        static constexpr std::uint8_t sectionAmount = 4;
        static constexpr std::uint8_t typeAmount = 2;
        static constexpr std::uint8_t amountPerLand = 3;
        static constexpr std::uint8_t amountInType = 36;
    };
    struct Progress {
        static constexpr float customisationEveryLevel = 1.0f;
        static constexpr int skinEveryLevel = 8;
        static constexpr int unlockableSkins = 1;
    };

private:
    static constexpr float timeScalePhone = 0.7f;
    static_assert(timeScale == timeScalePhone);
};
