// CarInfo: the steer-angle indexer and the current skin.
#include "game/catalogue/CarInfo.h"

#include "game/persistence/Preference.h"

#include <cassert>

// Maps a speed band to its steer angle, and picks the current skin by the id the preferences keep
// under the car's key.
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

int CarInfo::CurrentSkinId() const {
    const int stored = Preference::GetCarSkin(CarName());
    // With three skins a stored 2 is kept, while 3 or 7 becomes 0.
    return stored < int(skins.size()) ? stored : 0;
}

const Skin& CarInfo::CurrentSkin() const {
    assert(!skins.empty() && "every car has at least one skin");
    return skins[CurrentSkinId()];
}
