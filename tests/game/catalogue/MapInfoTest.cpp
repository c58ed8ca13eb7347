// Direction and section lookups of a map: out-of-range values fall to uphill and the full route.
#include "game/catalogue/MapInfo.h"

#include <gtest/gtest.h>

namespace {

MapInfo MarkedMap() {
    // Each section carries its own platinum time so a lookup shows which one it returned.
    MapInfo map;
    map.downhill.sectionA.times[3] = 10;
    map.downhill.sectionB.times[3] = 11;
    map.downhill.sectionC.times[3] = 12;
    map.downhill.fullRoute.times[3] = 13;
    map.uphill.sectionA.times[3] = 20;
    map.uphill.sectionB.times[3] = 21;
    map.uphill.sectionC.times[3] = 22;
    map.uphill.fullRoute.times[3] = 23;
    return map;
}

TEST(MapInfo, LookupsTreatOtherValuesAsUphillAndFullRoute) {
    const MapInfo map = MarkedMap();
    struct Case {
        int type, section, platinum;
        const char* typeName;
    };
    const Case cases[] = {
        {0, 0, 10, "Downhill"},
        {0, 1, 11, "Downhill"},
        {0, 2, 12, "Downhill"},
        {0, 3, 13, "Downhill"},
        {1, 0, 20, "Uphill"},
        {1, 3, 23, "Uphill"},
        {0, 4, 13, "Downhill"},  // a section past the full
                                 // route
        {0, -1, 13, "Downhill"}, // a negative section
        {2, 1, 21, "Uphill"},    // a type past uphill
        {-1, 2, 22, "Uphill"},   // a negative type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " section " << c.section);
        EXPECT_EQ(map.GetType(c.type).GetSectionById(c.section).times[3], c.platinum);
        EXPECT_EQ(MapInfo::GetMapTypeName(c.type), c.typeName);
    }
}

TEST(MapInfo, NewSectionHasFourZeroTimes) {
    EXPECT_EQ(MapInfo::Section{}.times, (std::array<int, 4>{0, 0, 0, 0}));
}

} // namespace
