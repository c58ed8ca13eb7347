// Stock: registration as the scene's catalogue and the selected map.
#include "game/catalogue/Stock.h"

#include "game/core/Info.h"
#include "game/core/Library.h"

#include <cassert>
#include <utility>

Stock::Stock(CatalogueData catalogue) : cars(std::move(catalogue.cars)), maps(std::move(catalogue.maps)) {}

const MapInfo& Stock::SelectedMap() const {
    // Info::map must be a valid index before the call; the assert checks this only in builds
    // without NDEBUG.
    assert(Info::map >= 0 && Info::map < int(maps.size()) && "the selected map is not in the catalogue");
    return maps[Info::map];
}

void Stock::Awake() {
    Library::stock = this;
}

void Stock::OnDestroy() {
    // A newer Stock may have registered before this one is destroyed, and its registration must
    // survive.
    if (Library::stock == this) Library::stock = nullptr;
}
