// DriveLog: the car's driving values of each frame (gas, brake, steering, assistance) in the input log's
// "drive" channel, so a run replays with exactly the values the car was given, whichever scheme gave
// them (keys, pad, touch, the bot).
#pragma once

#include "game/input/IControl.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

class Car;

/// One frame's driving values.
struct DriveLogValues {
    bool gas = false;
    bool brake = false;
    bool assistance = false;
    float wheelRotation = 0; ///< stored as its exact bits
};

class DriveLog {
public:
    static constexpr std::string_view channel = "drive";
    /// A flags byte (bit 0 gas, bit 1 brake, bit 2 assistance), then the wheel's float bits, little-endian.
    static constexpr std::size_t blobSize = 5;

    /// While a log is being written: this frame's values of `control` (call once per frame after its
    /// Update). Otherwise nothing.
    static void Record(const IControl& control);
    static void Record(const DriveLogValues& values);
    /// While a log is played: the values recorded in this frame, if any were.
    static std::optional<DriveLogValues> Read();

    static std::array<std::byte, blobSize> Encode(const DriveLogValues& values);
    /// Nothing for a blob of another size or with unknown flag bits.
    static std::optional<DriveLogValues> Decode(std::span<const std::byte> blob);

    /// Gives `car` the recorded values: pedals and wheel, and the steering filter the values were made
    /// with when the car has another one.
    static void Drive(Car& car, const DriveLogValues& values);
    /// One frame of `scheme` (already updated) into `car`: recorded when a log is written; while one is
    /// played, the values the car was given when it was written (whatever the scheme makes of the replayed
    /// input now: the bot need not be there), else the scheme's own.
    static void Feed(const IControl& scheme, Car& car);
};

/// A driving scheme that reads the played log: each Update takes that frame's recorded values. A frame
/// without any (the log holds none for it, or no log is played) releases the pedals and centres the
/// wheel; the assistance stays as it was.
class DriveLogControl : public IControl {
public:
    /// `assistance` is what the scheme says before its first recorded frame (ControlFeed::Begin reads it).
    explicit DriveLogControl(bool assistance = true) { values.assistance = assistance; }

    bool Assistance() const override { return values.assistance; }
    bool Gas() const override { return values.gas; }
    bool Brake() const override { return values.brake; }
    float WheelRotation() const override { return values.wheelRotation; }
    void Update() override;

    /// Whether the last Update found recorded values.
    bool recorded() const { return found; }

private:
    DriveLogValues values;
    bool found = false;
};
