// MotorSound: the motor's sound state from the speed.
#include "game/car/MotorSound.h"

#include <cassert>
#include <cmath>
#include <sstream>

MotorSound MotorSound::Compute(float speed, float topSpeed, int gearCount, bool gas,
                               const MotorSound& current) {
    assert(topSpeed > 0 && gearCount >= 1);
    const float r = speed / topSpeed;
    const float g = r * float(gearCount);
    const float whole = std::floor(g);
    // Carrying over the gear and progress leaves nothing lower than before, so IsSlowingDown is
    // false on entering top speed.
    if (whole >= float(gearCount)) return {Type::V_Max, current.clipId, current.progress};
    if (current.type == Type::V_Max && g > 0.95f && gas) return current;
    // Tested before the gear result, which would otherwise report gear 0 for a standing car.
    if (r < 0.01f) return {Type::Idle, current.clipId, current.progress};
    const int gear = int(whole);
    // Speed 45 of 180 with 6 gears gives g = 1.5, so gear 1 at progress 0.5.
    return {Type::Gears, gear, g - whole};
}

std::string MotorSound::ToString() const {
    std::ostringstream text;
    text << "Type: "
         << (type == Type::Idle    ? "Idle"
             : type == Type::Gears ? "Gears"
                                   : "V_Max")
         << "\t\tGear: " << clipId << "\t\tProgress: " << progress;
    return text.str();
}
