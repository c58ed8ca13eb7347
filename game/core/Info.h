// Info: the selection shared by menu and race (map, direction, section, free ride, car, awards).
#pragma once

#include "game/catalogue/MapSection.h"
#include "game/persistence/Award.h"
#include "game/persistence/Progress.h"

#include <string>
#include <vector>

struct CarInfo;
struct LandInfo;

/// Static selection state. The menu writes the player's choice here before it loads the race scene;
/// every race component reads it back. Never saved: every launch starts on map 0, downhill, section A,
/// not free ride, with no car until the garage or GetNextMap sets one.
///
/// Members that read the catalogue (IsNight, LandInfo, Section, MapName, GetNextMap,
/// SetSelectedMapCarInfo) go through Library::stock, which must be set.
struct Info {
    static inline int map = 0;               ///< selected map, 0 to 8
    static inline int mapType = 0;           ///< 0 = downhill, 1 = uphill
    static inline int mapSection = 0;        ///< 0 = A, 1 = B, 2 = C, 3 = the full route
    static inline bool freeRide = false;     ///< no ghost, no medals, no summary window
    static inline std::vector<Award> awards; ///< awards earned since the account window last closed
    /// The car to race with; points into Library::stock->cars (not owned). Null until chosen.
    static inline const CarInfo* carInfo = nullptr;

    static bool IsDownhill() { return mapType == 0; }
    static bool IsLastSection() { return mapSection == 3; }
    /// 1 to 72: names the section in the online score tables.
    static int MapId() { return map * 8 + mapType * 4 + mapSection + 1; }
    /// 2 to 37: build index of the map scene; downhill and uphill share one scene per map and section.
    static int MapSceneId() { return map * 4 + mapSection + 2; }

    /// The selected map's land is raced at night.
    static bool IsNight();
    /// The progress entry of the selection: element [mapType, map, mapSection] of the progress grid.
    static Progress::Map& Map();
    /// The selected map's land.
    static const ::LandInfo& LandInfo();
    /// The selected section of the selected direction, with its four medal times (a MapInfo::Section).
    static const MapSection& Section();
    /// Catalogue name of the map, then "D"/"U", then "A", "B", "C" or "F": names ghost files.
    static std::string MapName();

    /// True unless the selection is the full route of the last map.
    static bool IsNextMapExists();
    /// A, B, C: the next section of the same map, same car. Full route: section A of the next map with
    /// that map's default car for the current direction. The last map's full route changes nothing.
    static void GetNextMap();
    /// carInfo = the default car of the selected map's selected direction.
    static void SetSelectedMapCarInfo();

    /// Back to the launch state (map 0, downhill, A, no free ride, no car, no awards). For tests.
    static void Reset();
};
