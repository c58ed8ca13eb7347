/*
 * Scatters plants and rocks along both sides of a line, adds lamps when the land is 2, and turns
 * the resulting items into meshes. Place runs first and settles position, yaw, scale, sample and
 * side; the builders only read them. A lamp is spread over three meshes, for its pole, head and
 * light pool, which line up because each derives the same inward direction from yaw and side. The
 * light pools also index the line by the item's sample, so they need the line the items were
 * placed on.
 */
#include "game/track/Scenery.h"

#include "game/track/LandPalette.h"
#include "game/track/ScatterRandom.h"
#include "game/track/TerrainField.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

using platform::Color32;
using platform::Vector3;

float SceneryItem::Footprint() const {
    switch (kind) {
    case Kind::Pine:
        return 1.3f * scale;
    case Kind::Fir:
        return 1.7f * scale;
    case Kind::RockStack:
        return 1.8f * scale;
    case Kind::Bush:
        return 0.6f * scale;
    case Kind::Lamp:
        return 0.2f;
    }
    return 1;
}

namespace {

/// Distance from (x, z) to the nearest sample of the line, skipping those within `skipAlong` units of
/// sample `own` along the road (its own stretch).
float DistanceToOtherRoad(const TrackLine& line, const SampleGrid& grid, const Vector3& p, int own,
                          float skipAlong, float radius) {
    // The search radius doubles as the result when no other stretch is near, so callers must pass
    // a radius larger than the limit they test against.
    float best = radius;
    const float ownDistance = line.samples[std::size_t(own)].distance;
    grid.ForEachNear(p.x, p.z, radius, [&](int k) {
        if (std::fabs(line.samples[std::size_t(k)].distance - ownDistance) < skipAlong) return;
        const Vector3& q = line.samples[std::size_t(k)].position;
        best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
    });
    return best;
}

} // namespace

namespace Scenery {

std::vector<SceneryItem> Place(const TrackLine& line, const TerrainField& terrain,
                               const std::vector<int>& valleySide, const std::vector<int>& hairpins, int land,
                               std::uint64_t seed) {
    std::vector<SceneryItem> items;
    if (line.size() < 2) return items;
    // One stream serves the whole placement, so the order and number of draws are part of the
    // result: adding or moving a draw changes everything placed after it for the same seed.
    ScatterRandom random(seed ^ 0x5ce7e41ull);
    const SampleGrid grid(line, 1, 8);
    struct Mix {
        float every;  // units of road between tries, per side
        float chance; // of a try placing something
        float nearest, farthest;
    };
    const Mix mix = land == 0   ? Mix{1.6f, 0.8f, 0, 34}
                    : land == 1 ? Mix{2.6f, 0.7f, 0, 36}
                                : Mix{3.2f, 0.55f, 0, 28};
    const float length = line.samples.back().distance - line.samples.front().distance;
    // Tries are counted per side: 1000 units of land 0 at 1.6 units each give 625 tries on the
    // left and 625 on the right.
    const int tries = int(length / mix.every);
    for (int t = 0; t < tries; ++t)
        for (int side : {-1, 1}) {
            // All six values are drawn before anything can be rejected. A skipped try therefore
            // uses up as many numbers as a successful one, and later items don't shift when a
            // chance or clearance changes.
            const float roll = random.Float01(), spread = random.Float01(), jitter = random.Float01(),
                        pick = random.Float01(), size = random.Float01(), turn = random.Float01();
            if (roll > mix.chance) continue;
            // Jitter moves the try within its own interval: try 10 with jitter 0.5 at 1.6 units
            // lies at 16.8 units, which is sample 33. The minimum keeps the index on the line.
            const int i =
                std::min(line.size() - 1, int((float(t) + jitter) * mix.every / Road::sampleSpacing));
            SceneryItem item;
            if (land == 0)
                item.kind = pick < 0.6f ? SceneryItem::Kind::Pine : SceneryItem::Kind::Fir;
            else if (land == 1)
                item.kind = pick < 0.3f ? SceneryItem::Kind::RockStack : SceneryItem::Kind::Bush;
            else
                item.kind = pick < 0.75f ? SceneryItem::Kind::Pine : SceneryItem::Kind::Fir;
            item.scale = 0.75f + 0.6f * size;
            if (item.kind == SceneryItem::Kind::RockStack) item.scale = 0.8f + 1.1f * size;
            item.yaw = turn * 2 * platform::Mathf::PI;
            const float clearance = treeClearance + item.Footprint();
            // Squaring the spread crowds items towards the road. A pine of scale 1 has a clearance
            // of 9.9, so with a farthest of 34 a spread of 0.5 puts it at 9.9 + 0.25 * 24.1, about
            // 15.9 units, not half-way.
            const float out = clearance + spread * spread * (mix.farthest - clearance);
            const RoadSample& s = line.samples[std::size_t(i)];
            Vector3 p = s.position + s.Right() * (float(side) * out);
            // The offset guarantees the distance to sample i only. On the inside of a bend, or
            // between two legs of the road, another sample can be closer, and then the item is
            // dropped.
            if (grid.NearestDistance(p.x, p.z, clearance + 1, &item.sample) < clearance) continue;
            // This wider search decides which sample the item belongs to, which may be on another
            // leg than the one it was scattered from. A negative index falls back to sample i.
            grid.NearestDistance(p.x, p.z, 60, &item.sample);
            if (item.sample < 0) item.sample = i;
            const float ground = terrain.Height(p.x, p.z);
            if (ground == TerrainField::none) continue;
            // Sinks the foot a little so that no gap shows under it on sloping ground.
            p.y = ground - 0.15f;
            item.position = p;
            items.push_back(item);
        }

    if (land == 2) {
        // Lamp posts on the valley side every 15-20 units, and one on the outside of every hairpin.
        std::vector<std::pair<int, int>> spots; // sample, side
        // The first lamp comes 6 to 10 units in. Later gaps are measured from the sample where the
        // last lamp was actually set, so rounding to samples doesn't build up.
        float next = 6 + random.Range(0, 4);
        for (int i = line.first; i <= line.last; ++i) {
            const float d = line.samples[std::size_t(i)].distance;
            if (d < next) continue;
            spots.emplace_back(i, valleySide[std::size_t(i)]);
            next = d + random.Range(15, 20);
        }
        for (int h : hairpins) {
            // Hairpin indices count from the line's first section sample, hence the added offset.
            // Positive curvature turns right, so the outside of that bend is the left, -1.
            const int i = std::clamp(h + line.first, line.first, line.last);
            spots.emplace_back(i, line.samples[std::size_t(i)].curvature > 0 ? -1 : 1);
        }
        for (auto [i, side] : spots) {
            SceneryItem lamp;
            lamp.kind = SceneryItem::Kind::Lamp;
            lamp.sample = i;
            lamp.side = side;
            // Where Reach allows less than the usual offset, the lamp moves in towards the road.
            const float o = std::min(lampOffset, line.Reach(i, side));
            lamp.position = line.SurfacePoint(i, float(side) * o);
            lamp.yaw = line.samples[std::size_t(i)].heading;
            // Skipping 20 units either way along the road keeps the lamp's own stretch from ruling
            // it out. Searching to 8 units means that finding nothing returns 8, which passes the
            // limit of 7.
            if (DistanceToOtherRoad(line, grid, lamp.position, i, 20, lampOtherRoad + 1) < lampOtherRoad)
                continue;
            items.push_back(lamp);
        }
    }
    return items;
}

void Build(const std::vector<SceneryItem>& items, const LandPalette& palette, FlatMeshBuilder& out) {
    for (const SceneryItem& item : items) {
        const Vector3& p = item.position;
        const float s = item.scale;
        // The shade, between 0.9 and 1.1, is hashed from the position in eighths of a unit, so an
        // item keeps its colour however the items are grouped or ordered.
        const float tone =
            0.9f + 0.2f * ScatterRandom::Hash01(23, std::int64_t(p.x * 8), std::int64_t(p.z * 8));
        switch (item.kind) {
        case SceneryItem::Kind::Pine:
            out.Cone(p, item.yaw, 5, 0.2f * s, 0.14f * s, 1.1f * s, palette.trunk);
            // Each cone starts below the tip of the one before, so the crown has no gaps: at scale
            // 1 they span 0.9 to 2.8, 1.9 to 3.6 and 2.9 to 4.3.
            out.Cone(p + Vector3{0, 0.9f * s, 0}, item.yaw, 6, 1.3f * s, 0, 1.9f * s,
                     Shade(palette.leavesDark, tone));
            out.Cone(p + Vector3{0, 1.9f * s, 0}, item.yaw + 0.5f, 6, 1.0f * s, 0, 1.7f * s,
                     Shade(palette.leaves, tone));
            out.Cone(p + Vector3{0, 2.9f * s, 0}, item.yaw + 1.0f, 6, 0.65f * s, 0, 1.4f * s,
                     Shade(palette.leavesLight, tone));
            break;
        case SceneryItem::Kind::Fir:
            out.Cone(p, item.yaw, 5, 0.22f * s, 0.16f * s, 0.8f * s, palette.trunk);
            out.Cone(p + Vector3{0, 0.6f * s, 0}, item.yaw, 7, 1.7f * s, 0.5f * s, 1.6f * s,
                     Shade(palette.leavesDark, tone));
            out.Cone(p + Vector3{0, 2.2f * s, 0}, item.yaw + 0.4f, 7, 1.1f * s, 0, 2.6f * s,
                     Shade(palette.leaves, tone));
            break;
        case SceneryItem::Kind::RockStack: {
            // The stack starts below the ground, and each box rises by only 95% of its height so
            // the next one sinks into it. At scale 1 the boxes start at -0.3, 0.65 and 2.075, each
            // 0.72 times as wide as the last.
            float y = -0.3f * s, w = 2.2f * s, yaw = item.yaw;
            for (int k = 0; k < 3; ++k) {
                const float h = (1.0f + 0.5f * float(k % 2)) * s;
                out.Box(p + Vector3{0, y, 0}, yaw, w, h, w * 0.8f,
                        Shade(Mix(palette.rock, palette.stone, 0.3f * float(k)), tone + 0.05f * float(k)));
                y += h * 0.95f, w *= 0.72f, yaw += 0.7f;
            }
            break;
        }
        case SceneryItem::Kind::Bush:
            out.Cone(p, item.yaw, 5, 0.7f * s, 0.45f * s, 0.35f * s, Shade(palette.bush, tone * 0.92f));
            out.Cone(p + Vector3{0, 0.35f * s, 0}, item.yaw + 0.6f, 5, 0.45f * s, 0, 0.35f * s,
                     Shade(palette.bush, tone));
            break;
        case SceneryItem::Kind::Lamp: {
            // This is the sample's level right vector, negated for a lamp on the right, so it
            // points from the pole to the road on either side.
            const Vector3 inward{-std::cos(item.yaw) * float(item.side), 0,
                                 std::sin(item.yaw) * float(item.side)};
            // The pole begins 0.8 below the road's edge height and is lengthened by the same
            // amount, which leaves its top at lampHeight while its foot reaches into lower ground.
            out.Box(p + Vector3{0, -0.8f, 0}, item.yaw, 0.16f, Scenery::lampHeight + 0.8f, 0.16f,
                    palette.lampPole);
            // The arm over the road.
            const Vector3 top = p + Vector3{0, Scenery::lampHeight - 0.12f, 0};
            const Vector3 end = top + inward * Scenery::lampReach;
            const Vector3 side{std::sin(item.yaw) * 0.06f, 0, std::cos(item.yaw) * 0.06f}, up{0, 0.1f, 0};
            out.Quad(top - side + up, end - side + up, end + side + up, top + side + up, palette.lampPole);
            out.QuadFacing(top - side, end - side, end - side + up, top - side + up, -side, palette.lampPole);
            out.QuadFacing(top + side, end + side, end + side + up, top + side + up, side, palette.lampPole);
            break;
        }
        }
    }
}

// Kept apart from Build because the heads are drawn unlit. The box spans 3.88 to 4.08 above the
// foot, so its top meets the underside of the arm.
void BuildLampHeads(const std::vector<SceneryItem>& items, const LandPalette& palette, FlatMeshBuilder& out) {
    for (const SceneryItem& item : items) {
        if (item.kind != SceneryItem::Kind::Lamp) continue;
        const Vector3 inward{-std::cos(item.yaw) * float(item.side), 0,
                             std::sin(item.yaw) * float(item.side)};
        const Vector3 head =
            item.position + Vector3{0, Scenery::lampHeight - 0.32f, 0} + inward * Scenery::lampReach;
        out.Box(head, item.yaw, 0.5f, 0.2f, 0.28f, palette.lampHead);
        // The glass underneath, facing down.
        const Vector3 r{std::cos(item.yaw) * 0.25f, 0, -std::sin(item.yaw) * 0.25f},
            f{std::sin(item.yaw) * 0.14f, 0, std::cos(item.yaw) * 0.14f};
        out.QuadFacing(head - r - f, head + r - f, head + r + f, head - r + f, Vector3::down,
                       palette.lampHead);
    }
}

// Lays a grid of quads over the road surface around each lamp and colours their corners by
// distance from the point below the head. Following the surface points keeps the pool on banked
// and sloping road.
void BuildLightPools(const std::vector<SceneryItem>& items, const TrackLine& line, const LandPalette& palette,
                     FlatMeshBuilder& out) {
    constexpr float radius = 4.6f;
    constexpr int across = 6;
    const int along = int(radius / Road::sampleSpacing);
    for (const SceneryItem& item : items) {
        if (item.kind != SceneryItem::Kind::Lamp) continue;
        const RoadSample& s = line.samples[std::size_t(item.sample)];
        const Vector3 inward{-std::cos(item.yaw) * float(item.side), 0,
                             std::sin(item.yaw) * float(item.side)};
        const Vector3 centre = item.position + inward * Scenery::lampReach;
        (void)s;
        // Brightness falls smoothly to zero at the radius: 1.15 at the centre, 0.75 squared times
        // 1.15 or about 0.65 half-way out, and black from 4.6 units on, which adds nothing when
        // blended.
        const auto glow = [&](const Vector3& p) {
            const float d = std::hypot(p.x - centre.x, p.z - centre.z) / radius;
            const float t = std::max(0.0f, 1 - d * d);
            return Shade(palette.lampPool, t * t * 1.15f);
        };
        // Reaches 9 samples, or 4.5 units, each way and is cut short at the ends of the line.
        // Strips take two samples, so a single leftover interval is not covered.
        const int from = std::max(0, item.sample - along),
                  to = std::min(line.size() - 1, item.sample + along);
        for (int i = from; i + 2 <= to; i += 2)
            for (int k = 0; k < across; ++k) {
                const float o0 = -RoadLayout::edge + 2 * RoadLayout::edge * float(k) / across;
                const float o1 = -RoadLayout::edge + 2 * RoadLayout::edge * float(k + 1) / across;
                // Raises the pool just above the asphalt; at the same height the two surfaces
                // would flicker against each other.
                const Vector3 lift{0, 0.03f, 0};
                const Vector3 corners[4] = {
                    line.SurfacePoint(i, o0) + lift, line.SurfacePoint(i + 2, o0) + lift,
                    line.SurfacePoint(i + 2, o1) + lift, line.SurfacePoint(i, o1) + lift};
                const Color32 colors[4] = {glow(corners[0]), glow(corners[1]), glow(corners[2]),
                                           glow(corners[3])};
                // Drops quads that are black at all four corners. Red stands in for the whole
                // colour, so the pool colour needs a red part.
                if (colors[0].r + colors[1].r + colors[2].r + colors[3].r == 0) continue;
                out.ShadedQuad(corners, colors, Vector3::up);
            }
    }
}

} // namespace Scenery
