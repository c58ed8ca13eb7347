// DriveLog: five bytes a frame in the "drive" channel.
#include "game/input/DriveLog.h"

#include "game/car/Car.h"
#include "platform/input/InputLog.h"

#include <bit>
#include <cstdint>

namespace {

// These bits are stored in logs, so changing one alters how existing recordings are read.
constexpr std::uint8_t gasBit = 1, brakeBit = 2, assistanceBit = 4;

} // namespace

std::array<std::byte, DriveLog::blobSize> DriveLog::Encode(const DriveLogValues& v) {
    // Copying the bits instead of rounding or printing the number makes the replayed steering
    // identical to the recorded one.
    const std::uint32_t wheel = std::bit_cast<std::uint32_t>(v.wheelRotation);
    const std::uint8_t flags =
        (v.gas ? gasBit : 0) | (v.brake ? brakeBit : 0) | (v.assistance ? assistanceBit : 0);
    // Gas with assistance and a wheel of 1.0 (bits 0x3F800000) gives flags 1 + 4 = 5 and the bytes
    // 05 00 00 80 3F. Shifting keeps this order on any machine.
    return {std::byte(flags), std::byte(wheel & 0xFF), std::byte((wheel >> 8) & 0xFF),
            std::byte((wheel >> 16) & 0xFF), std::byte(wheel >> 24)};
}

std::optional<DriveLogValues> DriveLog::Decode(std::span<const std::byte> blob) {
    if (blob.size() != blobSize) return std::nullopt;
    const auto flags = std::uint8_t(blob[0]);
    if (flags & ~(gasBit | brakeBit | assistanceBit)) return std::nullopt;
    std::uint32_t wheel = 0;
    for (int i = 0; i < 4; ++i)
        wheel |= std::uint32_t(blob[1 + i]) << (8 * i);
    DriveLogValues v;
    v.gas = flags & gasBit;
    v.brake = flags & brakeBit;
    v.assistance = flags & assistanceBit;
    v.wheelRotation = std::bit_cast<float>(wheel);
    return v;
}

void DriveLog::Record(const IControl& control) {
    Record(DriveLogValues{control.Gas(), control.Brake(), control.Assistance(), control.WheelRotation()});
}

void DriveLog::Record(const DriveLogValues& values) {
    if (!platform::InputLog::recording()) return;
    const auto blob = Encode(values);
    platform::InputLog::Put(channel, blob);
}

// A blob that Decode rejects looks the same to callers as a frame without one.
std::optional<DriveLogValues> DriveLog::Read() {
    const auto blob = platform::InputLog::Get(channel);
    return blob ? Decode(*blob) : std::nullopt;
}

void DriveLog::Drive(Car& car, const DriveLogValues& values) {
    // The filter is switched only when it differs, and before the wheel value is handed over,
    // since that value was made for the recorded filter.
    if (values.assistance != car.Assisted()) {
        if (values.assistance)
            car.AddAssistance();
        else
            car.RemoveAssistance();
    }
    car.PressGas(values.gas);
    car.PressBrake(values.brake);
    car.RotateWheel(values.wheelRotation);
}

void DriveLog::Feed(const IControl& scheme, Car& car) {
    // Recording takes the scheme's own values, before any played ones are looked up.
    Record(scheme);
    if (const std::optional<DriveLogValues> logged = Read()) {
        Drive(car, *logged);
        return;
    }
    car.PressGas(scheme.Gas());
    car.PressBrake(scheme.Brake());
    car.RotateWheel(scheme.WheelRotation());
}

void DriveLogControl::Update() {
    const std::optional<DriveLogValues> read = DriveLog::Read();
    found = read.has_value();
    if (read) {
        values = *read;
    } else {
        // Without this reset the last recorded pedals and steering would stay applied after the
        // log runs out.
        values.gas = values.brake = false;
        values.wheelRotation = 0;
    }
}
