// CarPoseReport: the bits of the car's transform and the fixed steps run.
#include "game/car/CarPoseReport.h"

#include "game/car/Car.h"
#include "platform/core/Time.h"

#include <bit>
#include <cinttypes>
#include <cstdio>

namespace CarPoseReport {

std::string Line(const Car& car) {
    const platform::Vector3 p = car.transform().position();
    const platform::Quaternion q = car.transform().rotation();
    std::string line = "car pose after " + std::to_string(platform::Time::fixedStepCount()) + " steps:";
    const auto bits = [&](float v) {
        char hex[16];
        // Padding to eight digits keeps leading zeros, so 0 prints as 00000000 and 1 as 3f800000.
        // Copying the bits also tells -0 (80000000) from 0, which decimal text could blur.
        std::snprintf(hex, sizeof hex, " %08" PRIx32, std::bit_cast<std::uint32_t>(v));
        line += hex;
    };
    line += " position";
    // The comma operator runs the calls left to right, which fixes the order of the components.
    bits(p.x), bits(p.y), bits(p.z);
    line += " rotation";
    bits(q.x), bits(q.y), bits(q.z), bits(q.w);
    return line;
}

} // namespace CarPoseReport
