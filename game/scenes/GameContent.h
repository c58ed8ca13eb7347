// GameContent: the authored catalogue, read once at launch and handed to the scenes that need it.
#pragma once

#include "game/catalogue/CatalogueLoader.h"
#include "platform/core/Result.h"

#include <string>

struct GameContent {
    /// Reads the catalogue from `contentDir`; invalid content is an error naming the file and field.
    static platform::Status Load(const std::string& contentDir);
    /// The catalogue read by Load (empty before).
    static const CatalogueData& Catalogue();
    /// Replaces the catalogue (tests).
    static void Set(CatalogueData catalogue);
};
