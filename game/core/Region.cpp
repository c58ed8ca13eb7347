/*
 * Keeps the speed unit as a factor and a suffix, which SetMeasure sets together so that number and
 * name agree, and which start as kilometres per hour.
 */
#include "game/core/Region.h"

#include "game/persistence/Preference.h"
#include "platform/os/Application.h"

#include <cmath>

float Region::measureMultpilier = 1.0f;
std::string Region::measureName = " KM/h";

void Region::SetMeasure() {
    if (Preference::measureUnit == Preference::MeasureUnit::Mile) {
        measureMultpilier = 0.6213712f;
        measureName = " MPH";
    } else {
        measureMultpilier = 1.0f;
        measureName = " KM/h";
    }
}

// With miles chosen, 100 becomes 62.13712 and is returned as "62 MPH".
std::string Region::GetMeasure(float value) {
    // Halves go to the even neighbour: lrint rounds in the current (default, to-nearest-even) mode.
    const long rounded = std::lrint(value * measureMultpilier);
    return std::to_string(rounded) + measureName;
}

float Region::DivideValue(float value) {
    return value / measureMultpilier;
}

bool Region::IsEnglish() {
    return platform::Application::SystemLanguage() == platform::SystemLanguage::English;
}
