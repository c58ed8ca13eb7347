#include "game/track/TrackSection.h"

#include "platform/math/Mathf.h"

std::vector<RoadSample> TrackSection::Reversed() const {
    std::vector<RoadSample> out(samples.rbegin(), samples.rend());
    const float length = Length();
    for (RoadSample& s : out) {
        s.heading += platform::Mathf::PI;
        s.curvature = -s.curvature;
        s.bank = -s.bank;
        s.grade = -s.grade;
        s.distance = length - s.distance;
    }
    return out;
}
