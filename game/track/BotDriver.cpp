// BotDriver: the plan of speeds, finding the car on the line, pursuit steering, pedals and reversing out.
#include "game/track/BotDriver.h"

#include "game/car/Car.h"
#include "game/car/Wheel.h"
#include "game/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

using platform::Mathf;
using platform::Vector3;

namespace {

/// Samples around the car searched for its segment each frame: a step at top speed covers under one.
constexpr int searchBack = 6, searchAhead = 24;
/// The plan's curvature at a sample is the sharpest within this many samples around it (the car's
/// length), so that the car is slow enough for the whole of it.
constexpr int curveBack = 2, curveAhead = 4;

float Level(const Vector3& v, Vector3* out) {
    const float length = std::hypot(v.x, v.z);
    *out = length > 1e-6f ? Vector3{v.x / length, 0, v.z / length} : Vector3{0, 0, 1};
    return length;
}

/// The angle from heading `from` to heading `to`, radians in -pi..pi (positive turns right).
float HeadingDifference(float from, float to) {
    float d = std::fmod(to - from, 2 * Mathf::PI);
    if (d > Mathf::PI) d -= 2 * Mathf::PI;
    if (d < -Mathf::PI) d += 2 * Mathf::PI;
    return d;
}

} // namespace

BotDriver::BotDriver(const Car& car, std::vector<RoadSample> samples, BotSettings settings)
    : car(car), line(std::move(samples)), settings(settings) {
    assert(line.size() >= 2 && "a line has at least two samples");
}

float BotDriver::CornerSpeed(float curvature) const {
    const float k = std::fabs(curvature);
    // Fast enough for either limit: the grip, or the steering lock, which narrows with speed.
    const auto holds = [&](float v) {
        const float display = v * Engine::Car::speedMultiplier;
        const float grip =
            Mathf::Lerp(settings.slowGrip, settings.lateralGrip,
                        (display - settings.gripSlow) / (settings.gripFast - settings.gripSlow));
        if (v * v * k > grip) return false;
        const float lock = settings.steerReserve * SteerLimit(display);
        return k * TurnLength(v) <= std::tan(lock * Mathf::Deg2Rad);
    };
    if (holds(settings.topSpeed)) return settings.topSpeed;
    float low = 0, high = settings.topSpeed;
    for (int i = 0; i < 24; ++i) {
        const float mid = (low + high) / 2;
        (holds(mid) ? low : high) = mid;
    }
    return std::max(low, settings.slowest);
}

float BotDriver::TurnLength(float speed) const {
    return wheelBase * (settings.turnBase + settings.turnPerRootSpeed * std::sqrt(std::max(speed, 0.0f)));
}

void BotDriver::Plan() {
    wheelBase = settings.wheelBase;
    if (car.wheels[0] && car.wheels[2] && car.wheels[0]->collider && car.wheels[2]->collider) {
        const auto local = [this](const Wheel& w) {
            return car.transform().InverseTransformPoint(
                w.collider->transform().TransformPoint(w.collider->center));
        };
        wheelBase = local(*car.wheels[0]).z - local(*car.wheels[2]).z;
    }
    const int n = int(line.size());
    plan.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        float sharpest = 0;
        for (int j = std::max(0, i - curveBack); j <= std::min(n - 1, i + curveAhead); ++j)
            sharpest = std::max(sharpest, std::fabs(line[std::size_t(j)].curvature));
        plan[std::size_t(i)] = CornerSpeed(sharpest);
    }
    // Each bend's speed holds for a moment of travel before it, so that braking is over and the
    // grip is back when the car turns in.
    std::vector<float> corner = plan;
    for (int j = 0; j < n; ++j) {
        const float v = corner[std::size_t(j)];
        const int before = int(std::ceil(v * settings.settleTime / Road::sampleSpacing));
        for (int i = std::max(0, j - before); i < j; ++i)
            plan[std::size_t(i)] = std::min(plan[std::size_t(i)], v);
    }
    // Braking distance: from every sample the car must be able to slow to the next one's speed. Uphill
    // the grade helps, downhill it takes away from the brakes. The bot brakes only where it can hold
    // the wheels straight for a while (never in the short link of an S-bend), and in a bend it does
    // so in short goes between which the grip comes back; where it cannot brake, above the drift-free
    // speed, only the grade slows it, or speeds it up downhill, so such a bend is entered slow
    // enough to leave it at its limit. Where it can brake depends on how fast it goes there, so the
    // plan is made a few times over, each time from the speeds of the last.
    const std::vector<float> limits = plan;
    std::vector<float> speeds = limits;
    std::vector<float> shares(static_cast<std::size_t>(n));
    std::vector<char> straight(static_cast<std::size_t>(n));
    const int shortest = int(std::ceil(settings.shortestBraking / Road::sampleSpacing));
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < n; ++i) {
            shares[std::size_t(i)] = SteerShare(line[std::size_t(i)].curvature, speeds[std::size_t(i)]);
            straight[std::size_t(i)] = shares[std::size_t(i)] < settings.straightenBelow;
        }
        for (int i = 0; i < n;) {
            int j = i;
            while (j < n && straight[std::size_t(j)] == straight[std::size_t(i)])
                ++j;
            if (straight[std::size_t(i)] && j - i < shortest)
                std::fill(straight.begin() + i, straight.begin() + j, char(0));
            i = j;
        }
        plan = limits;
        for (int i = n - 2; i >= 0; --i) {
            const RoadSample& s = line[std::size_t(i)];
            const float ds = line[std::size_t(i) + 1].distance - s.distance;
            const float next = plan[std::size_t(i) + 1];
            const bool brakes = straight[std::size_t(i)] || next <= settings.driftFreeSpeed ||
                                car.drivingPhysic == DrivingPhysic::Undriftable;
            const float share = shares[std::size_t(i)] < settings.straightBelow ? 1 : settings.bendBraking;
            const float a = brakes ? std::max(settings.braking * share + settings.gravity * s.grade, 1.0f)
                                   : settings.gravity * s.grade;
            const float v2 = next * next + 2 * a * ds;
            const float floor = settings.slowest * settings.slowest;
            plan[std::size_t(i)] = std::min(plan[std::size_t(i)], std::sqrt(std::max(v2, floor)));
        }
        speeds = plan;
    }
    brakeable = std::move(straight);
}

float BotDriver::SteerShare(float curvature, float speed) const {
    const float angle = std::atan(std::fabs(curvature) * TurnLength(speed)) * Mathf::Rad2Deg;
    return angle / SteerLimit(speed * Engine::Car::speedMultiplier);
}

bool BotDriver::Finished() const {
    return located && progress >= line.back().distance;
}

float BotDriver::PlannedSpeed(float distance) const {
    if (distance <= line.front().distance) return plan.front();
    if (distance >= line.back().distance) return plan.back();
    const auto it = std::upper_bound(line.begin(), line.end(), distance,
                                     [](float d, const RoadSample& s) { return d < s.distance; });
    const std::size_t i = std::size_t(it - line.begin()) - 1;
    const float t = (distance - line[i].distance) / (line[i + 1].distance - line[i].distance);
    return Mathf::Lerp(plan[i], plan[i + 1], t);
}

float BotDriver::LowestPlanned(float from, float to) const {
    float lowest = PlannedSpeed(from);
    for (float d = from; d < to; d += Road::sampleSpacing)
        lowest = std::min(lowest, PlannedSpeed(d));
    return std::min(lowest, PlannedSpeed(to));
}

Vector3 BotDriver::PointAt(float distance) const {
    if (distance <= line.front().distance)
        return line.front().position + line.front().Forward() * (distance - line.front().distance);
    if (distance >= line.back().distance)
        return line.back().position + line.back().Forward() * (distance - line.back().distance);
    const auto it = std::upper_bound(line.begin(), line.end(), distance,
                                     [](float d, const RoadSample& s) { return d < s.distance; });
    const std::size_t i = std::size_t(it - line.begin()) - 1;
    const float t = (distance - line[i].distance) / (line[i + 1].distance - line[i].distance);
    return line[i].position + (line[i + 1].position - line[i].position) * t;
}

Vector3 BotDriver::RightAt(float distance) const {
    const float d = Mathf::Clamp(distance, line.front().distance, line.back().distance);
    const auto it = std::upper_bound(line.begin(), line.end(), d,
                                     [](float v, const RoadSample& s) { return v < s.distance; });
    return line[std::min(std::size_t(it - line.begin()), line.size()) - 1].Right();
}

float BotDriver::HeadingAt(float distance) const {
    const float d = Mathf::Clamp(distance, line.front().distance, line.back().distance);
    const auto it = std::upper_bound(line.begin(), line.end(), d,
                                     [](float v, const RoadSample& s) { return v < s.distance; });
    const std::size_t i = std::min(std::size_t(it - line.begin()), line.size()) - 1;
    return line[i].heading;
}

void BotDriver::Locate(const Vector3& position) {
    const int segments = int(line.size()) - 1;
    // The first time the whole line is searched (the car may start anywhere on it); then only around
    // where the car was, so that a hairpin's other leg is never taken for the car's.
    const int from = located ? std::max(0, segment - searchBack) : 0;
    const int to = located ? std::min(segments - 1, segment + searchAhead) : segments - 1;
    float best = 1e30f, bestT = 0;
    int bestSegment = segment;
    for (int j = from; j <= to; ++j) {
        const Vector3 a = line[std::size_t(j)].position, b = line[std::size_t(j) + 1].position;
        const float abx = b.x - a.x, abz = b.z - a.z;
        const float length2 = abx * abx + abz * abz;
        float t = length2 > 0 ? ((position.x - a.x) * abx + (position.z - a.z) * abz) / length2 : 0;
        t = Mathf::Clamp01(t);
        const float dx = position.x - (a.x + abx * t), dz = position.z - (a.z + abz * t);
        const float d2 = dx * dx + dz * dz;
        if (d2 < best) best = d2, bestT = t, bestSegment = j;
    }
    segment = bestSegment;
    located = true;
    const RoadSample& a = line[std::size_t(segment)];
    const RoadSample& b = line[std::size_t(segment) + 1];
    const Vector3 along = a.position + (b.position - a.position) * bestT;
    progress = a.distance + (b.distance - a.distance) * bestT;
    // Past either end the line runs on straight.
    if (segment == segments - 1 && bestT >= 1)
        progress = b.distance + Vector3::Dot(position - b.position, b.Forward());
    else if (segment == 0 && bestT <= 0)
        progress = a.distance + Vector3::Dot(position - a.position, a.Forward());
    const Vector3 offset = position - along;
    lateral = offset.x * a.Right().x + offset.z * a.Right().z;
}

float BotDriver::SteerLimit(float speed) const {
    const CarInfo::WheelsRotation& angles = car.wheelsRotation;
    if (!settings.assisted) return angles.max;
    std::array<int, 4> bands = Car::speedTresholds;
    if (car.drivingPhysic == DrivingPhysic::Undriftable) bands[0] = 30;
    for (int i = 2; i >= 0; --i) {
        const float low = float(bands[std::size_t(i)]);
        if (low <= speed) {
            const float high = float(bands[std::size_t(i) + 1]);
            return Mathf::Lerp(angles[i], angles[i + 1], (speed - low) / (high - low));
        }
    }
    return angles.max;
}

void BotDriver::Update() {
    if (plan.empty()) Plan();
    const Vector3 position = car.transform().position();
    const Vector3 velocity = car.rigidbody ? car.rigidbody->velocity() : Vector3::zero;
    Vector3 forward;
    Level(car.transform().forward(), &forward);
    Locate(position);
    const float speed = velocity.magnitude();
    const float display = speed * Engine::Car::speedMultiplier;

    const float nose = std::atan2(forward.x, forward.z);
    const float wrongBy = std::fabs(HeadingDifference(nose, HeadingAt(progress))) * Mathf::Rad2Deg;
    // Ends of the car, level units right of the centre line, and the car's speed along its nose.
    const Vector3 right = line[std::size_t(segment)].Right();
    const float reach = Vector3::Dot(forward, right) * settings.carReach;
    const float noseSide = lateral + reach, tailSide = lateral - reach;
    const float sideways = Vector3::Dot(velocity, right);
    const float along = Vector3::Dot(velocity, forward);
    const float edge = Road::halfWidth - settings.edgeMargin;
    if (mode == Mode::Drive) {
        slowSteps = gas && speed < settings.stuckSpeed ? slowSteps + 1 : 0;
        const bool across = wrongBy > settings.acrossAngle && speed < settings.acrossSpeed;
        if (slowSteps >= settings.stuckSteps || wrongBy > settings.wrongWayAngle || across) {
            mode = Mode::Reverse;
            reverseSteps = 0;
            slowSteps = 0;
            ++recoveries;
        }
    } else {
        // A turn in several goes, backwards and forwards, each ended before the end of the car that
        // leads reaches the edge of the road.
        ++reverseSteps;
        const bool backing = mode == Mode::Reverse;
        const float leading = backing ? tailSide : noseSide;
        const bool atEdge = std::fabs(leading) > edge && sideways * leading > 0;
        if (reverseSteps > 15 && wrongBy < settings.reverseDoneAngle) {
            mode = Mode::Drive;
        } else if ((atEdge && reverseSteps > 5) || reverseSteps >= settings.reverseStepsMax) {
            mode = backing ? Mode::Turn : Mode::Reverse;
            reverseSteps = 0;
        }
    }
    if (mode == Mode::Drive)
        Drive(speed, display, position, forward);
    else
        Manoeuvre(forward, along);
}

void BotDriver::Drive(float speed, float display, const Vector3& position, const Vector3& forward) {
    // Pursuit: the arc from the car through the point ahead, turned into a steer angle by the car's
    // measured turning and into the filter's share of its speed-dependent limit.
    const float lookAhead = Mathf::Clamp(settings.lookAheadMin + settings.lookAheadTime * speed,
                                         settings.lookAheadMin, settings.lookAheadMax);
    // The car runs wide of the pursuit's arc in a bend, so the point ahead is moved into the bend by
    // a share of the chord's cut (lookAhead² x curvature / 2, the curvature the mean of the line's
    // between the car and the point).
    float bendSum = 0;
    int bendSamples = 0;
    for (std::size_t i = std::size_t(segment); i < line.size() && line[i].distance <= progress + lookAhead;
         ++i)
        bendSum += line[i].curvature, ++bendSamples;
    const float meanCurvature = bendSamples > 0 ? bendSum / float(bendSamples) : 0.0f;
    const Vector3 ahead = PointAt(progress + lookAhead);
    const Vector3 target = ahead + RightAt(progress + lookAhead) *
                                       (settings.aimInside * lookAhead * lookAhead * meanCurvature / 2);
    const Vector3 toTarget = target - position;
    const Vector3 right{forward.z, 0, -forward.x};
    const float x = Vector3::Dot(toTarget, right), z = Vector3::Dot(toTarget, forward);
    const float distance2 = std::max(x * x + z * z, 0.01f);
    const float curvature = 2 * x / distance2;
    const float angle = std::atan(TurnLength(speed) * curvature) * Mathf::Rad2Deg;
    float wanted = Mathf::Clamp(angle / SteerLimit(display), -1.0f, 1.0f);

    const float top = car.maxSpeed / Engine::Car::speedMultiplier;
    const float targetSpeed = std::min(PlannedSpeed(progress + speed * settings.reactionTime), top);
    const bool over = speed > targetSpeed + settings.speedMargin;
    gas = speed < targetSpeed;
    brake = false;
    // Braking above the drift-free speed lowers the car's grip until it comes back (about 20 steps
    // without the brake, started by a step of straight wheels without a big slide); braking again stops
    // it coming back, and braking with the wheels turned puts them on full lock. So the bot brakes in
    // one go with straight wheels, on the straight before a bend (the plan leaves room for the grip to
    // come back), and lets go when it is slow enough or the road turns away under it.
    const bool drifting = car.IsDrifting();
    // The road here is a braking place when the pursuit needs little steering, or when the plan says
    // so or the car is far over its speed and the steering is not much more.
    const bool straightRoad = brakeable[std::size_t(segment)] != 0;
    const bool far = speed > targetSpeed + settings.panicMargin;
    if (car.drivingPhysic == DrivingPhysic::Undriftable) {
        brake = over;
    } else if (braking) {
        // One braking goes down to the slowest the plan asks for in the next moments, so that the
        // car does not need to brake again while its grip comes back.
        const float low = std::min(LowestPlanned(progress, progress + speed * settings.brakeHorizon), top);
        braking = speed > low - settings.releaseBelow && std::fabs(wanted) < settings.abortAbove &&
                  std::fabs(lateral) < settings.abortOffset;
        if (braking) wanted = 0;
        brake = braking;
    } else if (over && !drifting && speed < settings.driftFreeSpeed) {
        brake = true;
    } else if (over && !drifting && std::fabs(lateral) < settings.abortOffset &&
               std::fabs(wanted) < (far || straightRoad ? settings.abortAbove : settings.straightenBelow)) {
        // Straight wheels first: braking with them turned would put the car on full lock.
        wanted = 0;
        braking = brake = car.readyWheelsAngle == 0;
    }
    if (!brake && drifting && !car.removingDriftBonus && !car.Drift()) wanted = 0;
    steer = wanted;
}

void BotDriver::Manoeuvre(const Vector3& forward, float along) {
    // Backing up with the wheels turned swings the nose the other way: backwards the bot steers away
    // from the road's heading, forwards towards it, at a crawl both ways.
    const float nose = std::atan2(forward.x, forward.z);
    const float side = HeadingDifference(nose, HeadingAt(progress)) > 0 ? 1.0f : -1.0f;
    if (mode == Mode::Reverse) {
        gas = false;
        brake = along > -settings.crawlSpeed; // brakes while rolling forwards, then reverses
        steer = -side;
    } else {
        gas = along < settings.crawlSpeed;
        brake = false;
        steer = side;
    }
}
