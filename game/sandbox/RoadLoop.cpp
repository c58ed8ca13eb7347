// RoadLoop: arcs walked in closed form, so the loop meets its start without drift.
#include "game/sandbox/RoadLoop.h"

#include "platform/math/Mathf.h"

#include <cassert>
#include <cmath>
#include <limits>

using platform::Mathf;
using platform::Vector3;

Vector3 RoadPose::Forward() const {
    const float yaw = heading * Mathf::Deg2Rad;
    return {std::sin(yaw), 0, std::cos(yaw)};
}

Vector3 RoadPose::Right() const {
    const float yaw = heading * Mathf::Deg2Rad;
    return {std::cos(yaw), 0, -std::sin(yaw)};
}

namespace {

/// The pose `s` units into `piece` from `start`.
RoadPose Walk(const RoadPose& start, const LoopPiece& piece, float s) {
    RoadPose pose = start;
    if (piece.radius <= 0) {
        pose.position = start.position + start.Forward() * s;
        pose.curvature = 0;
        return pose;
    }
    // Heading y(u) = y0 + k u: the position is the integral of (sin y, cos y).
    const float k = (piece.right ? 1.0f : -1.0f) / piece.radius;
    const float y0 = start.heading * Mathf::Deg2Rad, y = y0 + k * s;
    pose.position =
        start.position + Vector3{(std::cos(y0) - std::cos(y)) / k, 0, (std::sin(y) - std::sin(y0)) / k};
    pose.heading = start.heading + k * s * Mathf::Rad2Deg;
    pose.curvature = k;
    return pose;
}

LoopPiece Straight(float length) {
    return {length, 0, true};
}
/// An arc turning `degrees` (positive right, negative left) on `radius`.
LoopPiece Arc(float radius, float degrees) {
    return {radius * std::fabs(degrees) * Mathf::Deg2Rad, radius, degrees > 0};
}

} // namespace

RoadLoop RoadLoop::TestLoop(const Vector3& origin) {
    // A rectangle with rounded corners closes when the straights balance the radii:
    // along z 70 + 25 - 12 - 73 - 18 + 8 = 0, along x 25 + 30 + 12 - 18 - 41 - 8 = 0. The chicane
    // (60, 120, 60 degrees on radius 10) leaves no sideways offset and takes 34.64 of the 73.
    const float chicaneRadius = 10;
    const float chicaneLength = 2 * std::sqrt(3.0f) * chicaneRadius;
    return RoadLoop(origin, {Straight(70), Arc(25, 90), Straight(30), Arc(12, 90), Straight(14),
                             Arc(chicaneRadius, -60), Arc(chicaneRadius, 120), Arc(chicaneRadius, -60),
                             Straight(73 - 14 - chicaneLength), Arc(18, 90), Straight(41), Arc(8, 90)});
}

RoadLoop::RoadLoop(Vector3 start, std::vector<LoopPiece> list) : origin(start), pieces(std::move(list)) {
    assert(!pieces.empty());
    RoadPose pose{origin, 0, 0};
    for (const LoopPiece& piece : pieces) {
        starts.push_back(total);
        startPoses.push_back(pose);
        pose = Walk(pose, piece, piece.length);
        total += piece.length;
    }
}

RoadPose RoadLoop::At(float distance) const {
    float s = std::fmod(distance, total);
    if (s < 0) s += total;
    std::size_t i = pieces.size() - 1;
    while (i > 0 && starts[i] > s)
        --i;
    return Walk(startPoses[i], pieces[i], s - starts[i]);
}

float RoadLoop::DistanceTo(const Vector3& point) const {
    float best = std::numeric_limits<float>::max();
    for (float s = 0; s < total; s += 1) {
        const Vector3 d = At(s).position - point;
        best = std::fmin(best, std::hypot(d.x, d.z));
    }
    return best;
}
