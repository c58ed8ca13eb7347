// CatalogueLoader: reads the authored catalogue (cars.json, maps.json, lands.json) and checks its rules.
#pragma once

#include "game/catalogue/CarInfo.h"
#include "game/catalogue/LandInfo.h"
#include "game/catalogue/MapInfo.h"
#include "platform/core/Result.h"

#include <string>
#include <vector>

/// The whole catalogue as read from the content folder. Cars are in catalogue order (their ids), maps are
/// indexed by map number and carry a copy of their land (land = map / 3), lands by land number.
struct CatalogueData {
    std::vector<CarInfo> cars;
    std::vector<MapInfo> maps;
    std::vector<LandInfo> lands;
};

/// Reads `contentDir`/cars.json, maps.json and lands.json. Every field must be present and well typed;
/// 7 cars, 9 maps and 3 lands; medal times strictly bronze > silver > gold > platinum > 0; default cars
/// named by an existing key; map names one word of [A-Za-z0-9], car keys without white space, both unique.
/// A failure names the file and the field path, e.g.
/// "content/maps.json: maps[3].uphill.sectionB.times: ...". Requirement levels are not assigned here.
platform::Result<CatalogueData> LoadCatalogue(const std::string& contentDir);
