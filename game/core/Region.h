// Region: the speed unit the player chose, and speeds written in it.
#pragma once

#include <string>

struct Region {
    static float measureMultpilier; ///< 1 for kilometres per hour, 0.6213712 for miles per hour
    static std::string measureName; ///< " KM/h" or " MPH" (the leading blank separates it from the number)

    /// Takes the unit from the measure-unit preference. Called at start-up and when the option changes.
    static void SetMeasure();
    /// value x measureMultpilier, rounded with halves to even, as a plain integer followed by measureName.
    static std::string GetMeasure(float value);
    /// value / measureMultpilier: the garage's conversion back.
    static float DivideValue(float value);
    /// The system language is English (the first-run preferences choose miles for it).
    static bool IsEnglish();
};
