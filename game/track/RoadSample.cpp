/*
 * Derives directions from a sample's heading and bank, and finds the sample nearest to a point by
 * scanning a window of indices around a previous result.
 */
#include "game/track/RoadSample.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::Vector3;

Vector3 RoadSample::Forward() const {
    return {std::sin(heading), 0, std::cos(heading)};
}

Vector3 RoadSample::Right() const {
    return {std::cos(heading), 0, -std::sin(heading)};
}

// Tilts the level right vector by the bank: at 30 degrees its y is -0.5, and its length stays 1.
Vector3 RoadSample::SurfaceRight() const {
    const float roll = bank * platform::Mathf::Deg2Rad;
    return Right() * std::cos(roll) + Vector3{0, -std::sin(roll), 0};
}

int NearestSample(const std::vector<RoadSample>& line, const Vector3& at, int from, int window) {
    // This clamped start is the answer when the window holds no samples, as with an empty line.
    int best = std::clamp(from, 0, std::max(0, int(line.size()) - 1));
    float bestDistance = std::numeric_limits<float>::max();
    const int last = int(line.size()) - 1;
    for (int i = std::max(0, from - window); i <= std::min(last, from + window); ++i) {
        const Vector3 d = line[std::size_t(i)].position - at;
        // Squared distance is enough for comparing; on a tie the earlier sample wins.
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) bestDistance = distance, best = i;
    }
    return best;
}
