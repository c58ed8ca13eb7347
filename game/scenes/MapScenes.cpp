/*
 * Registers a builder for every map and section pair and, when one runs, turns the generated road
 * stretch into a scene. Build fetches the section, fills one root with the road's world and the
 * light, then stores the points from PointsOf in a MapInitializer. Both directions share that root
 * and light, while each has its own parent object. The roads must exist before a builder runs.
 */
#include "game/scenes/MapScenes.h"

#include "game/catalogue/MapInfo.h"
#include "game/core/Engine.h"
#include "game/track/MapRoads.h"
#include "game/track/TrackSection.h"
#include "game/track/TrackWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/Light.h"

#include <string>

using platform::GameObject;
using platform::Vector3;

namespace MapScenes {
namespace {

// Indexed by section number, so the order matters: 3 gives F, the full route.
constexpr char sectionLetters[] = {'A', 'B', 'C', 'F'};

float Degrees(float radians) {
    return radians * platform::Mathf::Rad2Deg;
}

/// The land's sun (day) or moon (night).
void Sky(int land, platform::Transform& parent) {
    GameObject& object = GameObject::Create(land == 2 ? "Moon" : "Sun", &parent);
    auto& light = object.AddComponent<platform::Light>();
    switch (land) {
    case 0: // high pines: a clear mountain morning
        object.transform().SetEulerAngles({48, 30, 0});
        light.color = {1, 0.96f, 0.88f};
        light.intensity = 0.95f;
        break;
    case 1: // red canyons: a low, warm afternoon sun
        object.transform().SetEulerAngles({34, -55, 0});
        light.color = {1, 0.86f, 0.68f};
        light.intensity = 1.05f;
        break;
    default: // moon ridge: a cold moon, just enough to read the ridges near the road
        object.transform().SetEulerAngles({40, 150, 0});
        light.color = {0.55f, 0.62f, 0.85f};
        light.intensity = 0.22f;
        break;
    }
}

} // namespace

// Needs at least one sample, since it reads the first and the last.
Points PointsOf(const TrackSection& section) {
    const RoadSample& first = section.samples.front();
    const RoadSample& last = section.samples.back();
    // The uphill start's angles turned by Car::Set (+90 about x, +180 about y) face up the road.
    Points p;
    p.downhillStart = {first.position, {-90, Degrees(first.heading), 0}};
    // With a heading of 0 at both ends the yaws are 0 and -90 downhill, 0 and 90 uphill; the
    // uphill start looks unturned because Car::Set adds its half turn later.
    p.downhillFinish = {last.position, {-90, Degrees(last.heading) - 90, 0}};
    p.uphillStart = {last.position, {-90, Degrees(last.heading), 0}};
    p.uphillFinish = {first.position, {-90, Degrees(first.heading) + 180 - 90, 0}};
    return p;
}

void Build(int map, int section) {
    const TrackSection track = MapRoads::Section(map, section);
    GameObject& root = GameObject::Create("Map");
    platform::Transform& downhill = GameObject::Create("Downhill", &root.transform()).transform();
    platform::Transform& uphill = GameObject::Create("Uphill", &root.transform()).transform();
    BuildTrackWorld(track, root.transform(), downhill, uphill);
    Sky(track.land, root.transform());

    const Points points = PointsOf(track);
    auto& setup = root.AddComponent<MapInitializer>();
    // The finish comes before the start here; both have the same type, so a swap would still
    // compile.
    setup.downhill = {points.downhillFinish, points.downhillStart, &downhill};
    setup.uphill = {points.uphillFinish, points.uphillStart, &uphill};
}

void Register() {
    for (int map = 0; map < Engine::Map::amount; ++map)
        for (int section = 0; section < Engine::Map::sectionAmount; ++section) {
            const std::string name = "Map" + std::to_string(map + 1) + sectionLetters[section];
            // The builder runs after these loops have ended, so map and section are captured by
            // value. Map 1, section 2 becomes "Map2C" at index 2 + 1 * 4 + 2 = 8.
            platform::SceneManager::RegisterScene(BuildIndex(map, section), name,
                                                  [map, section](platform::Scene&) { Build(map, section); });
        }
}

} // namespace MapScenes
