// MapInfo: the authored record of one map: its name, land, and both directions with four sections each.
#pragma once

#include "game/catalogue/LandInfo.h"
#include "game/catalogue/MapSection.h"
#include "game/track/RoadDesign.h"

#include <array>
#include <string>
#include <string_view>

class MapInfo {
public:
    /// One section: `times` = bronze, silver, gold, platinum medal times as race scores.
    using Section = MapSection;

    /// One direction of the map (downhill or uphill).
    struct Type {
        int car = 0; ///< id of the default car of this direction (index into Stock::cars)
        Section sectionA;
        Section sectionB;
        Section sectionC;
        Section fullRoute;

        /// 0 = A, 1 = B, 2 = C, any other value the full route.
        const Section& GetSectionById(int id) const;
        /// GetSectionById(Info::mapSection).
        const Section& SelectedSection() const;
    };

    std::string name; ///< one word of [A-Za-z0-9]: the map's name in ghost file names
    /// Asset keys of the section preview pictures (A, B, C, full route), drawn by the picture generator.
    std::array<std::string, 4> previews;
    LandInfo landInfo; ///< the land the map belongs to (land = map / 3)
    Type downhill;
    Type uphill;
    /// The seed and the land's road character the map's road is generated from.
    TrackDesign track;

    /// `downhill` for 0, `uphill` for any other value.
    const Type& GetType(int mapType) const;
    /// GetType(Info::mapType).
    const Type& SelectedType() const;
    /// "Downhill" for 0, "Uphill" for any other value.
    static std::string_view GetMapTypeName(int mapType);
};
