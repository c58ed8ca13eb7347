// CarInfo: the steer-angle indexer and the current skin.
#include "game/catalogue/CarInfo.h"

float CarInfo::WheelsRotation::operator[](int index) const {
    switch (index) {
    case 0:
        return max;
    case 1:
        return firstPhase;
    case 2:
        return secondPhase;
    default:
        return thirdPhase;
    }
}
