/*
 * Each section number selects two neighbouring cuts, so adjoining sections share a boundary
 * sample.
 */
#include "game/track/RoadLine.h"

std::array<int, 2> RoadLine::Span(int section) const {
    if (section >= 0 && section <= 2) return {cuts[std::size_t(section)], cuts[std::size_t(section) + 1]};
    return {cuts[0], cuts[3]};
}
