// CarPoseReport: a car's pose as exact float bits, printed when the program ends (`zarn --print-pose`),
// so two runs can be compared bit for bit from outside (a replay against its recording).
#pragma once

#include <string>

class Car;

namespace CarPoseReport {

/// Set by `--print-pose`: every car prints its line as the program quits.
inline bool enabled = false;

/// "car pose after 840 steps: position 40a00000 3dcccccd c1200000 rotation 00000000 3f3504f3 00000000
/// 3f3504f3": position x y z and rotation x y z w as hexadecimal float bits.
std::string Line(const Car& car);

} // namespace CarPoseReport
