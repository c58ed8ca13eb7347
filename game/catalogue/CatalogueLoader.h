// CatalogueLoader: reads the authored catalogue (cars.json, maps.json, lands.json) and checks its rules.
#pragma once

#include "game/catalogue/CarInfo.h"
#include "game/catalogue/LandInfo.h"
#include "game/catalogue/MapInfo.h"
#include "platform/core/Result.h"

#include <memory>
#include <string>
#include <string_view>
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

/// One catalogue file read and parsed as JSON, or the reason it could not be (missing, not JSON), with the
/// name its errors begin with. LoadCatalogue reads each of its three files into one; a caller that checks
/// many catalogues sharing files (the fuzz target) parses the shared ones once. Cheap to copy.
class CatalogueFile {
public:
    /// Reads and parses `file`.
    static CatalogueFile Read(const std::string& file);
    /// Parses `text` as the content of a file named `file`.
    static CatalogueFile FromText(std::string file, std::string_view text);
    const std::string& name() const;

private:
    struct Parsed;
    explicit CatalogueFile(std::shared_ptr<const Parsed> parsed) : parsed(std::move(parsed)) {}
    std::shared_ptr<const Parsed> parsed;

    friend platform::Result<std::vector<CarInfo>> ReadCatalogueCars(const CatalogueFile&);
    friend platform::Result<std::vector<LandInfo>> ReadCatalogueLands(const CatalogueFile&);
    friend platform::Result<std::vector<MapInfo>> ReadCatalogueMaps(const CatalogueFile&, const std::vector<CarInfo>&,
                                                                    const std::vector<LandInfo>&);
};

/// The three steps of LoadCatalogue, in its order (the maps name cars by key and take their lands): each
/// refuses a file that could not be read or parsed with that reason, and broken content as LoadCatalogue does.
platform::Result<std::vector<CarInfo>> ReadCatalogueCars(const CatalogueFile& cars);
platform::Result<std::vector<LandInfo>> ReadCatalogueLands(const CatalogueFile& lands);
platform::Result<std::vector<MapInfo>> ReadCatalogueMaps(const CatalogueFile& maps, const std::vector<CarInfo>& cars,
                                                         const std::vector<LandInfo>& lands);
