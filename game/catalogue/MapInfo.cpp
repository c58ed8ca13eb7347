// MapInfo: the lookups of directions and sections, and of the selected ones.
#include "game/catalogue/MapInfo.h"

#include "game/core/Info.h"

const MapInfo::Section& MapInfo::Type::GetSectionById(int id) const {
    switch (id) {
    case 0:
        return sectionA;
    case 1:
        return sectionB;
    case 2:
        return sectionC;
    // Ids such as 3 or -1 land here too, so a lookup never fails.
    default:
        return fullRoute;
    }
}

const MapInfo::Section& MapInfo::Type::SelectedSection() const {
    return GetSectionById(Info::mapSection);
}

// Tests for 0 just as GetMapTypeName does, so a direction's data and its shown name agree for
// every value: 2 or -1 gives uphill in both.
const MapInfo::Type& MapInfo::GetType(int mapType) const {
    return mapType == 0 ? downhill : uphill;
}

const MapInfo::Type& MapInfo::SelectedType() const {
    return GetType(Info::mapType);
}

std::string_view MapInfo::GetMapTypeName(int mapType) {
    return mapType == 0 ? "Downhill" : "Uphill";
}
