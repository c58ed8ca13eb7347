/*
 * Turns runs of tight curvature into roadside boards in two steps. Place walks the samples in
 * travel order, cuts them into runs that bend one way, and records where each board stands and
 * looks. Build then makes posts, panels and white arms from those records alone, without going
 * back to the road.
 */
#include "game/track/Signs.h"

#include <algorithm>
#include <cmath>

using platform::Color32;
using platform::Vector3;

namespace {
constexpr Color32 boardRed{206, 34, 30}, boardWhite{244, 244, 240}, boardBack{96, 98, 104}, post{70, 72, 78};
}

namespace Signs {

std::vector<SignPlacement> Place(const std::vector<RoadSample>& travel, float offset) {
    std::vector<SignPlacement> out;
    const int n = int(travel.size());
    // Must come to at least 1, or the chevron loop below would never advance.
    const int step = int(spacing / Road::sampleSpacing);
    for (int i = 0; i < n;) {
        if (std::fabs(travel[std::size_t(i)].curvature) < tightCurvature) {
            ++i;
            continue;
        }
        int end = i;
        float sharpest = 0;
        // A change of sign ends the run, so an S-bend passing straight from right to left gives
        // two runs, each with boards on its own outer side.
        while (end + 1 < n && std::fabs(travel[std::size_t(end + 1)].curvature) >= tightCurvature &&
               (travel[std::size_t(end + 1)].curvature > 0) == (travel[std::size_t(i)].curvature > 0))
            sharpest = std::max(sharpest, std::fabs(travel[std::size_t(++end)].curvature));
        const int turn = travel[std::size_t(i)].curvature > 0 ? 1 : -1;
        const auto place = [&](int k, SignPlacement::Kind kind) {
            const RoadSample& s = travel[std::size_t(k)];
            // Looking back to where the driver comes from, 10 units before.
            const RoadSample& from = travel[std::size_t(std::max(0, k - 20))];
            SignPlacement p;
            p.kind = kind;
            p.position = s.position - s.Right() * (float(turn) * offset);
            Vector3 look = from.position - p.position;
            look.y = 0;
            // Near the start there is no sample 20 back, and a level offset under one unit gives
            // no steady direction; both cases face straight back along the road.
            if (k - 20 < 0 || look.sqrMagnitude() < 1) look = -s.Forward();
            p.facing = look.normalized();
            p.turn = turn;
            p.sample = k;
            out.push_back(p);
        };
        if (sharpest >= hairpinCurvature) place(i, SignPlacement::Kind::Arrow);
        // With eight samples to a step, a hairpin starting at sample 100 has its arrow there and
        // chevrons from 108, while a gentler bend starts them at 104.
        for (int k = i + (sharpest >= hairpinCurvature ? step : step / 2); k <= end; k += step)
            place(k, SignPlacement::Kind::Chevron);
        i = end + 1;
    }
    return out;
}

void Build(const std::vector<SignPlacement>& signs, FlatMeshBuilder& out) {
    for (const SignPlacement& s : signs) {
        const bool arrow = s.kind == SignPlacement::Kind::Arrow;
        const float halfWidth = arrow ? 1.1f : 0.42f, bottom = arrow ? 0.85f : 0.8f,
                    top = arrow ? 1.75f : 1.5f;
        const Vector3 n = s.facing;
        const Vector3 right = Vector3::Cross(Vector3::up, -n).normalized(); // the driver's right
        const float yaw = std::atan2(n.x, n.z);
        for (float o : arrow ? std::vector<float>{-0.8f, 0.8f} : std::vector<float>{0.0f})
            out.Box(s.position + right * o - n * 0.06f + Vector3{0, -0.4f, 0}, yaw, 0.08f, top + 0.4f, 0.08f,
                    post);
        const auto at = [&](float u, float v, float lift) {
            return s.position + right * u + Vector3{0, v, 0} + n * lift;
        };
        out.Quad(at(-halfWidth, bottom, 0), at(-halfWidth, top, 0), at(halfWidth, top, 0),
                 at(halfWidth, bottom, 0), boardRed);
        // Corners run in the opposite order to the front panel's, so this one faces away from the
        // drivers.
        out.Quad(at(halfWidth, bottom, -0.02f), at(halfWidth, top, -0.02f), at(-halfWidth, top, -0.02f),
                 at(-halfWidth, bottom, -0.02f), boardBack);
        // White chevrons ">" pointing the way the road turns.
        const float mid = (bottom + top) / 2, h = (top - bottom) * 0.34f, t = 0.11f;
        const int count = arrow ? 3 : 1;
        for (int c = 0; c < count; ++c) {
            const float cu = arrow ? (float(c) - 1) * 0.62f : 0;
            const float tip = float(s.turn) * 0.16f, tail = -float(s.turn) * 0.16f;
            for (float sign : {1.0f, -1.0f}) {
                // Lifted 0.015 off the panel so that white and red do not share a plane and
                // flicker.
                const Vector3 a = at(cu + tail, mid + sign * h, 0.015f), b = at(cu + tip, mid, 0.015f);
                const Vector3 a2 = at(cu + tail + float(s.turn) * t * 1.4f, mid + sign * h, 0.015f);
                const Vector3 b2 = at(cu + tip + float(s.turn) * t * 1.4f, mid, 0.015f);
                // The corner order flips with both sign and turn, so the side to face is given as
                // n.
                out.QuadFacing(a, b, b2, a2, n, boardWhite);
            }
        }
    }
}

} // namespace Signs
