// Stock: the catalogue component: the seven cars and nine maps, alive in the menu and the race.
#pragma once

#include "game/catalogue/CatalogueLoader.h"
#include "platform/core/Component.h"

#include <vector>

/// One instance; registers itself as Library::stock when it is created (Awake), replacing an earlier one.
/// The car list is mutable only for RequirementLevelAssigner::Assign, once per run; Info::carInfo points
/// into it, so it is never resized after Awake.
class Stock : public platform::Component {
public:
    /// Takes the catalogue (usually LoadCatalogue's) by value.
    explicit Stock(CatalogueData catalogue);

    std::vector<CarInfo> cars; ///< index = car id
    std::vector<MapInfo> maps; ///< index = map number

    /// maps[Info::map].
    const MapInfo& SelectedMap() const;

    void Awake() override;
    /// Forgets the registration if it is still this one, so no one reads a destroyed catalogue.
    void OnDestroy() override;
};
