// GhostDemo: the centre line of the section as a ghost run.
#include "game/race/GhostDemo.h"

#include "game/core/Info.h"
#include "game/track/MapRoads.h"

#include <cstddef>

Ghost::File GhostDemo::AlongTheLine(float speed, float acceleration) {
    const TrackSection section = MapRoads::Section(Info::map, Info::mapSection);
    const std::vector<RoadSample> line = Info::IsDownhill() ? section.samples : section.Reversed();
    Ghost::File file;
    if (line.size() < 2 || speed <= 0 || acceleration <= 0) return file;
    // A sample every 10 steps of 0.02 s, pulling away from the start like a car up to `speed`.
    const float period = 0.02f * float(Ghost::stampDelay);
    const float reach = speed / acceleration; // seconds to full pace
    const auto travelledAt = [&](float t) {
        return t < reach ? 0.5f * acceleration * t * t
                         : 0.5f * acceleration * reach * reach + speed * (t - reach);
    };
    const float start = line.front().distance;
    const float length = line.back().distance - start;
    std::size_t at = 0;
    for (int k = 0;; ++k) {
        const float travelled = travelledAt(float(k) * period);
        if (travelled > length) break;
        // The line's distances run the other way when it is driven uphill.
        const auto along = [&](std::size_t i) {
            const float d = line[i].distance - start;
            return d < 0 ? -d : d;
        };
        while (at + 2 < line.size() && along(at + 1) < travelled)
            ++at;
        const RoadSample& a = line[at];
        const RoadSample& b = line[at + 1];
        const float span = along(at + 1) - along(at);
        const float t = span > 0 ? (travelled - along(at)) / span : 0;
        const platform::Vector3 p = a.position + (b.position - a.position) * t;
        const platform::Quaternion q = platform::Quaternion::LookRotation(b.position - a.position);
        Ghost::Data d;
        d.posX = p.x, d.posY = p.y, d.posZ = p.z;
        d.rotX = q.x, d.rotY = q.y, d.rotZ = q.z, d.rotW = q.w;
        // Steering that follows the bends a little (the line's curvature, at a car's wheelbase).
        d.wheelY = (a.curvature + (b.curvature - a.curvature) * t) * 2.5f * 57.29578f;
        file.route.push_back(d);
    }
    return file;
}

void GhostDemo::Install() {
    Ghost::readFile = [](const std::string&) -> platform::Result<Ghost::File> { return AlongTheLine(); };
}
