// Drivetrain: the drive layout of a car, shown in the garage only (no driving rule reads it).
#pragma once

#include <string_view>

enum class Drivetrain {
    FF = 0,
    FR = 1,
    MR = 2,
    RR = 3,
    _4WD = 4,
};

/// The garage's text: the enumerator's name with every underscore removed ("4WD").
std::string_view DrivetrainName(Drivetrain drivetrain);
