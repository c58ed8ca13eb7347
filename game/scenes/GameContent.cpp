#include "game/scenes/GameContent.h"

#include "game/track/MapRoads.h"

namespace {
CatalogueData& Stored() {
    static CatalogueData catalogue;
    return catalogue;
}
} // namespace

platform::Status GameContent::Load(const std::string& contentDir) {
    platform::Result<CatalogueData> loaded = LoadCatalogue(contentDir);
    if (!loaded) return platform::Error{loaded.error()};
    // A map whose road cannot be made stops the start as bad content does.
    if (platform::Status roads = MapRoads::Build(loaded->maps); !roads)
        return platform::Error{contentDir + "/maps.json: " + roads.error()};
    Stored() = std::move(loaded).value();
    return {};
}

const CatalogueData& GameContent::Catalogue() {
    return Stored();
}

void GameContent::Set(CatalogueData catalogue) {
    Stored() = std::move(catalogue);
}
