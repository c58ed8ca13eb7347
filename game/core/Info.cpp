// Info: the selection's reads of the catalogue and the progress, and the walk to the next section.
#include "game/core/Info.h"

#include "game/catalogue/CarInfo.h"
#include "game/catalogue/MapInfo.h"
#include "game/catalogue/Stock.h"
#include "game/core/Engine.h"
#include "game/core/Library.h"

#include <cassert>

namespace {

const Stock& TheStock() {
    assert(Library::stock && "the catalogue component must exist whenever the selection is read");
    return *Library::stock;
}

} // namespace

bool Info::IsNight() {
    return LandInfo().night;
}

Progress::Map& Info::Map() {
    return Progress::GetMap(mapType, map, mapSection);
}

const LandInfo& Info::LandInfo() {
    return TheStock().SelectedMap().landInfo;
}

const MapSection& Info::Section() {
    return TheStock().SelectedMap().SelectedType().SelectedSection();
}

std::string Info::MapName() {
    // Other direction or section values read as uphill and the full route, as the catalogue lookups do.
    static constexpr char sectionLetters[] = {'A', 'B', 'C'};
    const char type = IsDownhill() ? 'D' : 'U';
    const char section = mapSection >= 0 && mapSection < 3 ? sectionLetters[mapSection] : 'F';
    return TheStock().SelectedMap().name + type + section;
}

bool Info::IsNextMapExists() {
    return !(IsLastSection() && map + 1 >= Engine::Map::amount);
}

void Info::GetNextMap() {
    if (!IsLastSection()) {
        ++mapSection;
        return;
    }
    if (!IsNextMapExists()) return;
    ++map;
    mapSection = 0;
    SetSelectedMapCarInfo();
}

void Info::SetSelectedMapCarInfo() {
    const Stock& stock = TheStock();
    const int car = stock.SelectedMap().SelectedType().car;
    assert(car >= 0 && car < int(stock.cars.size()));
    carInfo = &stock.cars[car];
}

void Info::Reset() {
    map = 0;
    mapType = 0;
    mapSection = 0;
    freeRide = false;
    awards.clear();
    carInfo = nullptr;
}
