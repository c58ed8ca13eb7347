#include "game/track/RoadSample.h"

#include "platform/math/Mathf.h"

#include <cmath>

using platform::Vector3;

Vector3 RoadSample::Forward() const {
    return {std::sin(heading), 0, std::cos(heading)};
}

Vector3 RoadSample::Right() const {
    return {std::cos(heading), 0, -std::sin(heading)};
}

Vector3 RoadSample::SurfaceRight() const {
    const float roll = bank * platform::Mathf::Deg2Rad;
    return Right() * std::cos(roll) + Vector3{0, -std::sin(roll), 0};
}
