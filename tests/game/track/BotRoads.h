// Test roads for the bot before the generated ones: centre lines laid from chains of straights and arcs
// the way the generator lays its own (curvature smoothed twice over 6 units, grade over 20 units, bank
// into the bend), a flat-shaded ribbon of the road as a mesh collider with a wide ground far below it,
// and a drive of a catalogue car by the bot on the real physics with what it did measured.
#pragma once

#include "../car/CarScene.h"
#include "game/input/ControlFeed.h"
#include "game/input/IControl.h"
#include "game/track/BotDriver.h"
#include "game/track/RoadSample.h"
#include "game/track/TrackSection.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace bottest {

/// One piece of a test road: a straight (radius 0) or an arc turning `degrees` on `radius` (positive
/// turns right, negative left), climbing at `grade` (dy/ds; negative runs downhill).
struct Piece {
    float length = 0;
    float radius = 0;
    float grade = 0;
};
inline Piece Straight(float length, float grade = 0) {
    return {length, 0, grade};
}
inline Piece Arc(float radius, float degrees, float grade = 0) {
    return {std::fabs(radius) * degrees * std::numbers::pi_v<float> / 180, radius, grade};
}

/// Two passes of a centred box filter `window` samples wide (ends held).
inline std::vector<float> Smooth(std::vector<float> v, int window) {
    const int n = int(v.size()), half = window / 2;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> out(v.size());
        for (int i = 0; i < n; ++i) {
            float sum = 0;
            for (int k = -half; k <= half; ++k)
                sum += v[std::size_t(std::clamp(i + k, 0, n - 1))];
            out[std::size_t(i)] = sum / float(2 * half + 1);
        }
        v = std::move(out);
    }
    return v;
}

/// The centre line of `pieces` from the origin heading +Z, a sample every Road::sampleSpacing.
inline std::vector<RoadSample> LayRoad(const std::vector<Piece>& pieces) {
    const float ds = Road::sampleSpacing;
    std::vector<float> curvature, grade;
    for (const Piece& p : pieces) {
        const int count = std::max(1, int(std::lround(p.length / ds)));
        for (int i = 0; i < count; ++i) {
            curvature.push_back(p.radius == 0 ? 0 : 1 / p.radius);
            grade.push_back(p.grade);
        }
    }
    curvature.push_back(curvature.back());
    grade.push_back(grade.back());
    curvature = Smooth(curvature, int(6 / ds) + 1);
    grade = Smooth(grade, int(20 / ds) + 1);
    std::vector<float> bank(curvature.size());
    for (std::size_t i = 0; i < bank.size(); ++i)
        bank[i] = std::clamp(6 * 12 * curvature[i], -6.0f, 6.0f);
    bank = Smooth(bank, int(10 / ds) + 1);

    std::vector<RoadSample> line(curvature.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        RoadSample& s = line[i];
        s.curvature = curvature[i];
        s.grade = grade[i];
        s.bank = bank[i];
        s.distance = float(i) * ds;
        if (i == 0) continue;
        const RoadSample& last = line[i - 1];
        s.heading = last.heading + ds * (last.curvature + s.curvature) / 2;
        const float mid = (last.heading + s.heading) / 2;
        s.position = last.position + platform::Vector3{std::sin(mid), 0, std::cos(mid)} * ds +
                     platform::Vector3{0, ds * (last.grade + s.grade) / 2, 0};
    }
    return line;
}

/// The line driven the other way, as the uphill driver sees a section.
inline std::vector<RoadSample> Reversed(const std::vector<RoadSample>& line) {
    TrackSection section;
    section.samples = line;
    return section.Reversed();
}

/// The nearest distance between two samples more than `apart` units from each other along the line.
inline float Clearance(const std::vector<RoadSample>& line, float apart) {
    float nearest = 1e9f;
    for (std::size_t i = 0; i < line.size(); i += 4)
        for (std::size_t j = i; j < line.size(); j += 4)
            if (line[j].distance - line[i].distance > apart) {
                const platform::Vector3 d = line[j].position - line[i].position;
                nearest = std::min(nearest, std::hypot(d.x, d.z));
            }
    return nearest;
}

/// Half the drivable ribbon: the asphalt and a shoulder of half a unit on each side.
inline constexpr float ribbonHalfWidth = Road::halfWidth + 0.5f;
/// The ground that catches a car off the road lies this far under the road's lowest point.
inline constexpr float groundDrop = 6;
/// Samples of straight road laid past each end of the line.
inline constexpr int runOff = 24;

/// The road as a flat-shaded ribbon of mesh collider, rolled by its bank, and a wide flat ground well
/// below it: a car that leaves the ribbon falls and is seen to.
inline void BuildRoadScene(const std::vector<RoadSample>& line) {
    using platform::Vector3;
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    float lowest = 1e9f, minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // The ribbon runs on straight for a few units past both ends: a car standing at the start has its
    // rear wheels behind the first sample, and one crossing the finish rolls on.
    std::vector<RoadSample> laid;
    for (int k = runOff; k > 0; --k) {
        RoadSample s = line.front();
        s.position = s.position - s.Forward() * (float(k) * Road::sampleSpacing);
        s.bank = 0;
        laid.push_back(s);
    }
    laid.insert(laid.end(), line.begin(), line.end());
    for (int k = 1; k <= runOff; ++k) {
        RoadSample s = line.back();
        s.position = s.position + s.Forward() * (float(k) * Road::sampleSpacing);
        s.bank = 0;
        laid.push_back(s);
    }
    for (const RoadSample& s : laid) {
        const Vector3 across = s.SurfaceRight() * ribbonHalfWidth;
        vertices.push_back(s.position - across);
        vertices.push_back(s.position + across);
        lowest = std::min(lowest, s.position.y);
        minX = std::min(minX, s.position.x), maxX = std::max(maxX, s.position.x);
        minZ = std::min(minZ, s.position.z), maxZ = std::max(maxZ, s.position.z);
    }
    for (std::uint32_t i = 0; i + 1 < std::uint32_t(laid.size()); ++i) {
        const std::uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // Along the road, then across to the right: (b - a) x (c - a) points up.
        for (std::uint32_t k : {l0, l1, r0, r0, l1, r1})
            indices.push_back(k);
    }
    auto& road = platform::GameObject::Create("Road");
    road.AddComponent<platform::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));

    std::vector<Vector3> ground;
    std::vector<std::uint32_t> cells;
    constexpr float cell = 20, margin = 60;
    const int nx = int((maxX - minX + 2 * margin) / cell) + 1,
              nz = int((maxZ - minZ + 2 * margin) / cell) + 1;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            ground.push_back(
                {minX - margin + float(i) * cell, lowest - groundDrop, minZ - margin + float(j) * cell});
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const auto a = std::uint32_t(j * (nx + 1) + i), b = a + std::uint32_t(nx + 1), c = a + 1,
                       d = b + 1;
            for (std::uint32_t k : {a, b, c, c, b, d})
                cells.push_back(k);
        }
    platform::GameObject::Create("Ground").AddComponent<platform::MeshCollider>().SetMesh(std::move(ground),
                                                                                          std::move(cells));
}

/// What a drive did.
struct Drive {
    bool finished = false;
    long steps = 0;        ///< physics steps from the start to the finish (or the limit)
    float maxLateral = 0;  ///< farthest from the centre line, level units
    float lowest = 0;      ///< lowest height of the car over the road under it (negative: fell)
    int longestStop = 0;   ///< most steps in a row below walking pace, after the start
    int recoveries = 0;    ///< times the bot reversed out
    platform::Vector3 end; ///< where the car was when the drive ended
    float Seconds() const { return float(steps) * 0.014f; }
};

/// The height of the line at `distance` along it (clamped to its ends).
inline float LineHeight(const std::vector<RoadSample>& line, float distance) {
    const float d = std::clamp(distance, line.front().distance, line.back().distance);
    const auto i = std::min(std::size_t(d / Road::sampleSpacing), line.size() - 2);
    const float t =
        std::clamp((d - line[i].distance) / (line[i + 1].distance - line[i].distance), 0.0f, 1.0f);
    return line[i].position.y + (line[i + 1].position.y - line[i].position.y) * t;
}

/// The catalogue car `key` assembled as the race assembles it, standing at the line's first sample
/// facing along it (turned by `turn` degrees more), settled on its wheels, started and handed to the bot;
/// then driven until the bot's projection passes the last sample or `limit` steps have run.
/// `onStep` sees the bot after every step.
template <class OnStep = void (*)(const BotDriver&, const Car&)>
Drive DriveLine(
    const std::vector<RoadSample>& line, const std::string& key, long limit = 20000, float turn = 0,
    OnStep onStep = [](const BotDriver&, const Car&) {}, const BotSettings& settings = {}) {
    using platform::Vector3;
    BuildRoadScene(line);
    const CarInfo& info = cartest::Catalogue(key);
    CarTemplate& target = RaceCarTemplate::Create(line.front().position + Vector3{0, 0.1f, 0});
    target.root->SetRotation(
        platform::Quaternion::Euler(0, line.front().heading * platform::Mathf::Rad2Deg + turn, 0));
    auto& host = platform::GameObject::Create("Race");
    CarCreator(info, target, host.AddComponent<CarLight>(), false);
    Car& car = *target.car;
    target.rigidbody->constraints = platform::RigidbodyConstraints::None;
    cartest::RunSteps(40);
    car.Begin(info, target.root->gameObject().GetComponentInChildren<CarLight>(), nullptr);
    auto bot = std::make_shared<BotDriver>(car, line, settings);
    ControlFeed& feed = host.AddComponent<ControlFeed>();
    feed.Begin(car, bot);

    Drive drive;
    drive.lowest = 1e9f;
    int stopped = 0;
    const long start = platform::PhysicsWorld::Instance().stepCount();
    while (!bot->Finished() && drive.steps < limit) {
        cartest::RunSteps(1);
        drive.steps = platform::PhysicsWorld::Instance().stepCount() - start;
        if (drive.steps < 5) continue; // the bot's first look comes after the first frame
        drive.maxLateral = std::max(drive.maxLateral, std::fabs(bot->LateralOffset()));
        drive.lowest =
            std::min(drive.lowest, car.transform().position().y - LineHeight(line, bot->Progress()));
        stopped = car.Speed() < 3 ? stopped + 1 : 0;
        if (drive.steps > 200) drive.longestStop = std::max(drive.longestStop, stopped);
        onStep(*bot, car);
        if (drive.lowest < -2) break; // off the road and falling: no use going on
    }
    drive.finished = bot->Finished();
    drive.end = car.transform().position();
    drive.recoveries = bot->Recoveries();
    return drive;
}

} // namespace bottest

namespace bottest {

/// A test road by name, laid from the origin heading +Z, downhill where its grades are negative.
struct TestRoad {
    const char* name;
    std::vector<Piece> pieces;
};

/// The test roads, one per kind of driving the real maps ask for.
inline const std::vector<TestRoad>& TestRoads() {
    static const std::vector<TestRoad> roads = {
        // Forest: flowing sweeps and S-chains, a tight bend late, a steady 8 % fall.
        {"sweeps",
         {Straight(20, -0.08f), Arc(30, 60, -0.08f), Arc(-25, 80, -0.08f), Straight(25, -0.08f),
          Arc(40, 90, -0.09f), Arc(-18, 70, -0.07f), Straight(15, -0.08f), Arc(12, 80, -0.08f),
          Straight(5, -0.08f), Arc(-10, 90, -0.08f), Straight(20, -0.08f)}},
        // Switchbacks at 12 %: a set-up flare, hairpins of radius 4.5 to 6 with the exit flare of the
        // other hand after each, flatter through the hairpins themselves.
        {"hairpins",
         {Straight(20, -0.12f), Arc(-20, 30, -0.12f), Straight(6, -0.12f), Arc(5, 170, -0.05f),
          Straight(3, -0.08f), Arc(-15, 50, -0.1f), Straight(30, -0.12f), Arc(-4.5f, 175, -0.05f),
          Straight(3, -0.08f), Arc(15, 55, -0.1f), Straight(30, -0.12f), Arc(6, 160, -0.05f),
          Straight(3, -0.08f), Arc(-12, 45, -0.1f), Straight(20, -0.12f)}},
        // Canyon: long straights at top speed ending in hairpins, a tight bend at the end.
        {"canyon",
         {Straight(100, -0.11f), Arc(4, 180, -0.04f), Straight(3, -0.06f), Arc(-15, 45, -0.1f),
          Straight(70, -0.11f), Arc(-5, 165, -0.04f), Straight(3, -0.06f), Arc(14, 40, -0.1f),
          Straight(40, -0.1f), Arc(8, 90, -0.08f), Straight(20, -0.08f)}},
        // Night: tight bends one after another with short links, little straight.
        {"tight",
         {Straight(18, -0.09f), Arc(6, 110, -0.07f), Straight(4, -0.09f), Arc(-8, 100, -0.09f),
          Straight(5, -0.09f), Arc(7, 130, -0.07f), Arc(-10, 80, -0.09f), Straight(6, -0.09f),
          Arc(9, 70, -0.09f), Straight(4, -0.09f), Arc(-6, 120, -0.07f), Straight(18, -0.09f)}},
    };
    return roads;
}

inline const TestRoad& NamedRoad(const std::string& name) {
    for (const TestRoad& road : TestRoads())
        if (name == road.name) return road;
    ADD_FAILURE() << "no test road " << name;
    return TestRoads().front();
}

} // namespace bottest
