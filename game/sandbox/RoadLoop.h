// RoadLoop: the centre line of the test ground's road, a closed loop of straights and arcs, walked by
// distance. Positions are world units on the ground plane (y = 0); a heading is the yaw in degrees
// (0 faces +Z, 90 faces +X), so a right-hand bend raises it.
#pragma once

#include "game/track/RoadSample.h"
#include "platform/math/Vector3.h"

#include <vector>

struct LoopPiece {
    float length = 0;  ///< along the centre line, units (> 0)
    float radius = 0;  ///< 0 for a straight, else the arc's radius
    bool right = true; ///< an arc turns right (else left)
};

struct RoadPose {
    platform::Vector3 position; ///< on the centre line, y = 0
    float heading = 0;          ///< yaw, degrees
    float curvature = 0;        ///< 1 / radius, positive turning right; 0 on straights

    platform::Vector3 Forward() const;
    /// The unit vector to the driver's right.
    platform::Vector3 Right() const;
};

class RoadLoop {
public:
    /// Half the road's width: the game's road, 4 units edge line to edge line.
    static constexpr float halfWidth = Road::halfWidth;

    /// The loop of the test ground: a long start straight along +Z, then four right-hand bends of
    /// radii 25, 12, 18 and 8 with a left-right-left chicane on the back straight. It starts at `origin`
    /// facing +Z and closes on itself.
    static RoadLoop TestLoop(const platform::Vector3& origin);

    RoadLoop(platform::Vector3 origin, std::vector<LoopPiece> pieces);

    /// Total length of the centre line, units.
    float Length() const { return total; }
    /// The pose at `distance` along the loop (wrapped into 0..Length).
    RoadPose At(float distance) const;
    /// Where each piece starts, in the pieces' order, and the pieces themselves.
    const std::vector<float>& Starts() const { return starts; }
    const std::vector<LoopPiece>& Pieces() const { return pieces; }
    /// The horizontal distance from `point` to the nearest sample of the centre line (every unit).
    float DistanceTo(const platform::Vector3& point) const;

private:
    platform::Vector3 origin;
    std::vector<LoopPiece> pieces;
    std::vector<float> starts;
    std::vector<RoadPose> startPoses;
    float total = 0;
};
