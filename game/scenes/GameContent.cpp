#include "game/scenes/GameContent.h"

namespace {
CatalogueData& Stored() {
    static CatalogueData catalogue;
    return catalogue;
}
} // namespace

platform::Status GameContent::Load(const std::string& contentDir) {
    platform::Result<CatalogueData> loaded = LoadCatalogue(contentDir);
    if (!loaded) return platform::Error{loaded.error()};
    Stored() = std::move(loaded).value();
    return {};
}

const CatalogueData& GameContent::Catalogue() {
    return Stored();
}

void GameContent::Set(CatalogueData catalogue) {
    Stored() = std::move(catalogue);
}
