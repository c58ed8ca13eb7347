// Drivetrain: the garage's names of the drive layouts.
#include "game/core/Drivetrain.h"

#include <cassert>

std::string_view DrivetrainName(Drivetrain drivetrain) {
    switch (drivetrain) {
    case Drivetrain::FF:
        return "FF";
    case Drivetrain::FR:
        return "FR";
    case Drivetrain::MR:
        return "MR";
    case Drivetrain::RR:
        return "RR";
    // The enumerator needs its underscore because a C++ identifier cannot start with a digit.
    case Drivetrain::_4WD:
        return "4WD";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; with NDEBUG the
    // name is then empty.
    assert(false && "unknown drivetrain");
    return "";
}
