#include "game/track/Barriers.h"

#include "game/track/LandPalette.h"
#include "game/track/RoadMesh.h"
#include "game/track/ScatterRandom.h"
#include "game/track/TerrainField.h"

#include <algorithm>
#include <cmath>

using platform::Color32;
using platform::Vector3;

namespace {

constexpr float colliderDepth = 1.6f; ///< the prisms reach this far below the road surface

/// Lateral offset `o` on side `side` pulled in where the inside of a bend folds.
float Limited(const TrackLine& line, int i, int side, float o) {
    return std::min(o, line.Reach(i, side));
}

/// A cross-section of a hill-side wall or bank: offsets from the centre and heights above the road edge.
struct Profile {
    float offset[6];
    float height[6];
    int count;
};

/// How far out from sample i on `side` a wall may reach and keep 6.5 units clear of other parts of the road
/// (clear of their barriers, so that no wall of one road towers beside another's rail)
/// (those more than 20 units away along it).
float ClearReach(const TrackLine& line, const SampleGrid& grid, int i, int side, float want) {
    const RoadSample& s = line.samples[std::size_t(i)];
    float reach = want;
    grid.ForEachNear(s.position.x, s.position.z, want + 5, [&](int k) {
        if (std::fabs(line.samples[std::size_t(k)].distance - s.distance) < 20) return;
        const Vector3 d = line.samples[std::size_t(k)].position - s.position;
        const float across = (d.x * s.Right().x + d.z * s.Right().z) * float(side);
        const float along = d.x * s.Forward().x + d.z * s.Forward().z;
        if (across <= 0 || std::fabs(along) > 5) return;
        reach = std::min(reach, across - 6.5f);
    });
    return reach;
}

/// How far out a hill-side wall may reach at each sample from `from` to `to`: inside the bends' radius,
/// clear of other road parts, and easing by a unit per unit of road (no sudden squeeze).
std::vector<float> WallReach(const TrackLine& line, const SampleGrid& grid, int from, int to, int side,
                             float want) {
    std::vector<float> reach(std::size_t(line.size()), want);
    from = std::max(0, from), to = std::min(line.size() - 1, to);
    for (int i = from; i <= to; ++i)
        reach[std::size_t(i)] = std::min({want, line.Reach(i, side), ClearReach(line, grid, i, side, want)});
    for (int i = from + 1; i <= to; ++i)
        reach[std::size_t(i)] =
            std::min(reach[std::size_t(i)], reach[std::size_t(i) - 1] + Road::sampleSpacing);
    for (int i = to - 1; i >= from; --i)
        reach[std::size_t(i)] =
            std::min(reach[std::size_t(i)], reach[std::size_t(i) + 1] + Road::sampleSpacing);
    return reach;
}

/// Per sample, how far (units, up to `span`) the nearest stretch of rail on `side` lies: walls and banks
/// slope down to the rail over that span instead of ending in a tall face.
std::vector<float> WallTaper(const std::vector<int>& valleySide, int from, int to, int side, float span) {
    const int n = int(valleySide.size());
    std::vector<float> taper(std::size_t(n), span);
    from = std::max(0, from), to = std::min(n - 1, to);
    for (int i = from; i <= to; ++i)
        if (valleySide[std::size_t(i)] == side) taper[std::size_t(i)] = 0;
    for (int i = from + 1; i <= to; ++i)
        taper[std::size_t(i)] =
            std::min(taper[std::size_t(i)], taper[std::size_t(i) - 1] + Road::sampleSpacing);
    for (int i = to - 1; i >= from; --i)
        taper[std::size_t(i)] =
            std::min(taper[std::size_t(i)], taper[std::size_t(i) + 1] + Road::sampleSpacing);
    return taper;
}

struct WallShape {
    std::vector<float> reach, taper;
    float span = 5;
};

Profile HillProfile(Barriers::Kind kind, const TrackLine& line, const WallShape& shape,
                    const TerrainField& terrain, int i, int side) {
    const std::vector<float>& wallReach = shape.reach;
    Profile p{};
    if (kind == Barriers::Kind::RockWall) {
        const float d = line.samples[std::size_t(i)].distance;
        const auto jitter = [&](int salt) {
            return ScatterRandom::Hash01(91, std::int64_t(std::floor(d / 1.5f)), salt) - 0.5f;
        };
        const float o[] = {RoadLayout::barrier,     3.0f + 0.2f * jitter(1), 3.7f + 0.4f * jitter(2),
                           4.8f + 0.5f * jitter(3), 6.2f + 0.6f * jitter(4), 8.2f};
        const float h[] = {0,
                           1.7f + 0.5f * jitter(5),
                           3.1f + 0.8f * jitter(6),
                           4.4f + 0.8f * jitter(7),
                           5.3f + 0.8f * jitter(8),
                           5.9f};
        p.count = 6;
        std::copy(std::begin(o), std::end(o), p.offset);
        std::copy(std::begin(h), std::end(h), p.height);
    } else {
        const float o[] = {RoadLayout::edge, 3.3f, 4.4f, 6.2f, 8.2f};
        const float h[] = {0, 0.5f, 1.25f, 2.0f, 2.4f};
        p.count = 5;
        std::copy(std::begin(o), std::end(o), p.offset);
        std::copy(std::begin(h), std::end(h), p.height);
    }
    // Pulled in on the inside of tight bends, and tucked under the ground where it is higher.
    // On the inside of a tight bend the section is squeezed under the bend's radius, and kept low so
    // that the driver sees round it.
    const float far = p.offset[p.count - 1];
    const float reach = std::max(p.offset[0] + 0.3f, wallReach[std::size_t(i)]);
    const bool squeezed = reach < far;
    if (squeezed) {
        const float scale = std::max(0.0f, (reach - p.offset[0]) / (far - p.offset[0]));
        for (int k = 1; k < p.count; ++k) {
            p.offset[k] = p.offset[0] + (p.offset[k] - p.offset[0]) * scale;
            p.height[k] *= std::max(0.3f, scale);
        }
    }
    const Vector3 edge = line.SurfacePoint(i, float(side) * p.offset[0]);
    const RoadSample& s = line.samples[std::size_t(i)];
    // Its top tucked under the ground behind it where that is higher, within reason.
    const Vector3 top = s.position + s.Right() * (float(side) * p.offset[p.count - 1]);
    const float ground = terrain.Height(top.x, top.z);
    if (!squeezed && ground != TerrainField::none)
        p.height[p.count - 1] =
            std::clamp(ground - edge.y + 0.3f, p.height[p.count - 1], p.height[p.count - 1] + 1.5f);
    // No taller than the mountain it is cut into: where the natural ground is low (between two legs
    // of a hairpin) the wall is a low kerb, still as tall as the solid barrier behind it.
    const float lowest = RoadLayout::barrierHeight + 0.1f;
    const float ends = std::clamp(shape.taper[std::size_t(i)] / shape.span, 0.0f, 1.0f);
    for (int k = 1; k < p.count; ++k) {
        const Vector3 at = s.position + s.Right() * (float(side) * p.offset[k]);
        const float natural = terrain.NaturalHeight(at.x, at.z) - edge.y + 1.5f;
        const float floor = k == 1 ? std::min(lowest, p.height[1]) : lowest;
        p.height[k] = std::min(p.height[k], std::max(floor, natural));
        p.height[k] = floor + (p.height[k] - floor) * ends; // sloping down to a rail
    }
    return p;
}

Vector3 ProfilePoint(const TrackLine& line, const Profile& p, int i, int side, int k) {
    const RoadSample& s = line.samples[std::size_t(i)];
    const Vector3 edge = line.SurfacePoint(i, float(side) * p.offset[0]);
    const Vector3 flat = s.position + s.Right() * (float(side) * p.offset[k]);
    return {flat.x, edge.y + p.height[k], flat.z};
}

void Rail(const TrackLine& line, const std::vector<int>& stations, int side, const LandPalette& palette,
          FlatMeshBuilder& out) {
    const float face = RoadLayout::barrier + 0.04f, back = face + 0.12f;
    const float bottom = 0.42f, top = Barriers::railTop;
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        const int a = stations[k], b = stations[k + 1];
        const Vector3 outward = line.samples[std::size_t(a)].Right() * float(side);
        const auto at = [&](int i, float o, float h) {
            return line.SurfacePoint(i, float(side) * Limited(line, i, side, o)) + Vector3{0, h, 0};
        };
        // Front (toward the road) in two bands, the W of the beam; the top; the back.
        const Vector3 fa0 = at(a, face, bottom), fa1 = at(a, face + 0.05f, (bottom + top) / 2),
                      fa2 = at(a, face, top);
        const Vector3 fb0 = at(b, face, bottom), fb1 = at(b, face + 0.05f, (bottom + top) / 2),
                      fb2 = at(b, face, top);
        out.QuadFacing(fa0, fb0, fb1, fa1, -outward + Vector3{0, -0.3f, 0}, Shade(palette.railBeam, 0.92f));
        out.QuadFacing(fa1, fb1, fb2, fa2, -outward + Vector3{0, 0.3f, 0}, palette.railBeam);
        const Vector3 ba2 = at(a, back, top), bb2 = at(b, back, top), ba0 = at(a, back, bottom),
                      bb0 = at(b, back, bottom);
        out.QuadFacing(fa2, fb2, bb2, ba2, Vector3::up, Shade(palette.railBeam, 1.05f));
        out.QuadFacing(ba0, bb0, bb2, ba2, outward, Shade(palette.railBeam, 0.8f));
    }
}

void Posts(const TrackLine& line, const std::vector<int>& valleySide, const TrackChunk& chunk, int side,
           const LandPalette& palette, FlatMeshBuilder& out) {
    const int every = int(Barriers::postSpacing / Road::sampleSpacing);
    for (int i = chunk.first - chunk.first % every; i < chunk.last; i += every) {
        if (i < chunk.first || valleySide[std::size_t(i)] != side) continue;
        const RoadSample& s = line.samples[std::size_t(i)];
        const float o = Limited(line, i, side, RoadLayout::barrier + 0.28f);
        const Vector3 base = line.SurfacePoint(i, float(side) * o) + Vector3{0, -0.9f, 0};
        out.Box(base, s.heading, 0.14f, 0.9f + Barriers::railTop + 0.04f, 0.14f, palette.railPost);
        if ((i / every) % 4 == 0) { // a reflector facing each way
            const Vector3 r = base + Vector3{0, 0.9f + 0.5f, 0} - s.Right() * (float(side) * 0.08f);
            const Vector3 f = s.Forward() * 0.07f, u{0, 0.08f, 0};
            out.TwoSidedQuad(r - f - u, r - f + u, r + f + u, r + f - u, palette.railReflector,
                             palette.railReflector);
        }
    }
}

void Hill(const TrackLine& line, const WallShape& shape, const std::vector<int>& stations,
          const std::vector<int>& valleySide, const TerrainField& terrain, int land, int side,
          const LandPalette& palette, FlatMeshBuilder& out) {
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        const int a = stations[k], b = stations[k + 1];
        if (valleySide[std::size_t(a)] == side) continue;
        const Barriers::Kind kind = Barriers::KindAt(valleySide, land, a, side);
        const Profile pa = HillProfile(kind, line, shape, terrain, a, side),
                      pb = HillProfile(kind, line, shape, terrain, b, side);
        const Vector3 inward = line.samples[std::size_t(a)].Right() * float(-side);
        for (int m = 0; m + 1 < pa.count; ++m) {
            const Vector3 a0 = ProfilePoint(line, pa, a, side, m),
                          a1 = ProfilePoint(line, pa, a, side, m + 1);
            const Vector3 b0 = ProfilePoint(line, pb, b, side, m),
                          b1 = ProfilePoint(line, pb, b, side, m + 1);
            Color32 c;
            if (kind == Barriers::Kind::RockWall)
                c = Mix(palette.rock, palette.rockDark, ScatterRandom::Hash01(17, a, m));
            else
                c = m >= pa.count - 2 ? palette.bankTop : Shade(palette.bank, 1 - 0.05f * float(m));
            out.QuadFacing(a0, b0, b1, a1, inward + Vector3{0, 0.5f, 0},
                           Shade(c, 0.95f + 0.1f * ScatterRandom::Hash01(19, a, m)));
        }
        // The back, down under the ground behind.
        const Vector3 ta = ProfilePoint(line, pa, a, side, pa.count - 1),
                      tb = ProfilePoint(line, pb, b, side, pb.count - 1);
        const float backOut = std::clamp(line.Reach(a, side) - pa.offset[pa.count - 1], 0.0f, 1.2f);
        const Vector3 out1 = line.samples[std::size_t(a)].Right() * (float(side) * backOut);
        // Down to the ground behind (a rock block, never a floating sheet, where another road's cut
        // lowers the ground there).
        const auto drop = [&](const Vector3& top) {
            const Vector3 p = top + out1;
            const float ground = terrain.Height(p.x, p.z);
            return ground == TerrainField::none ? 2.5f : std::clamp(top.y - ground + 0.5f, 2.5f, 12.0f);
        };
        const float down = std::max(drop(ta), drop(tb));
        const Vector3 da = ta + out1 + Vector3{0, -down, 0}, db = tb + out1 + Vector3{0, -down, 0};
        out.QuadFacing(ta, tb, db, da, -inward,
                       kind == Barriers::Kind::RockWall ? palette.rockDark : palette.bankTop);
        // End caps where a wall or bank starts or stops.
        const bool startCap = k == 0 ? (a == 0 || valleySide[std::size_t(a) - 1] == side)
                                     : valleySide[std::size_t(stations[k - 1])] == side;
        const bool endCap = b == line.size() - 1 || valleySide[std::size_t(b)] == side;
        for (int end = 0; end < 2; ++end) {
            if (!(end == 0 ? startCap : endCap)) continue;
            const int here = end == 0 ? a : b;
            const Profile& p = end == 0 ? pa : pb;
            const Vector3 along = line.samples[std::size_t(here)].Forward() * (end == 0 ? -1.0f : 1.0f);
            const Vector3 foot = ProfilePoint(line, p, here, side, 0) + Vector3{0, -1.2f, 0};
            for (int m = 0; m + 1 < p.count; ++m)
                out.TriangleFacing(foot, ProfilePoint(line, p, here, side, m),
                                   ProfilePoint(line, p, here, side, m + 1), along,
                                   kind == Barriers::Kind::RockWall ? palette.rockDark : palette.bank);
        }
    }
}

/// The striped board across the road at the far end of an apron.
void EndBoard(const TrackLine& line, int i, const LandPalette& palette, FlatMeshBuilder& out) {
    const RoadSample& s = line.samples[std::size_t(i)];
    const float facing = i == 0 ? 1.0f : -1.0f; // toward the road
    const Vector3 toward = s.Forward() * facing;
    constexpr int stripes = 8;
    const float half = RoadLayout::barrier + 0.4f;
    for (int k = 0; k < stripes; ++k) {
        const float o0 = -half + 2 * half * float(k) / stripes,
                    o1 = -half + 2 * half * float(k + 1) / stripes;
        const Vector3 a = line.SurfacePoint(i, o0), b = line.SurfacePoint(i, o1);
        const Color32 c = k % 2 ? palette.line : Color32{200, 40, 32};
        out.QuadFacing(a + Vector3{0, 0.3f, 0}, a + Vector3{0, 1.1f, 0}, b + Vector3{0, 1.1f, 0},
                       b + Vector3{0, 0.3f, 0}, toward, c);
        out.QuadFacing(a + Vector3{0, 0.3f, 0}, a + Vector3{0, 1.1f, 0}, b + Vector3{0, 1.1f, 0},
                       b + Vector3{0, 0.3f, 0}, -toward, palette.railPost);
    }
    for (float o : {-half, 0.0f, half})
        out.Box(line.SurfacePoint(i, o) - toward * 0.1f + Vector3{0, -0.5f, 0}, s.heading, 0.16f, 1.7f, 0.16f,
                palette.railPost);
}

} // namespace

namespace Barriers {

Kind KindAt(const std::vector<int>& valleySide, int land, int i, int side) {
    if (valleySide[std::size_t(i)] == side) return Kind::Rail;
    return land == 1 ? Kind::RockWall : Kind::EarthBank;
}

void Build(const TrackLine& line, const std::vector<int>& valleySide, const TerrainField& terrain, int land,
           const LandPalette& palette, const TrackChunk& chunk, FlatMeshBuilder& out) {
    const std::vector<int> stations = RoadMesh::Stations(line, chunk.first, chunk.last);
    const SampleGrid grid(line, 2, 8);
    for (int side : {-1, 1}) {
        // The rail in runs along the valley side, each carried on to the next station where a wall takes
        // over.
        for (std::size_t k = 0; k < stations.size();) {
            if (valleySide[std::size_t(stations[k])] != side) {
                ++k;
                continue;
            }
            std::size_t e = k;
            while (e + 1 < stations.size() && valleySide[std::size_t(stations[e + 1])] == side)
                ++e;
            std::vector<int> run(stations.begin() + std::ptrdiff_t(k),
                                 stations.begin() + std::ptrdiff_t(e) + 1);
            if (e + 1 < stations.size()) run.push_back(stations[e + 1]);
            Rail(line, run, side, palette, out);
            k = e + 1;
        }
        Posts(line, valleySide, chunk, side, palette, out);
        WallShape shape;
        shape.reach = WallReach(line, grid, chunk.first - 40, chunk.last + 40, side, 8.2f);
        shape.taper = WallTaper(valleySide, chunk.first - 40, chunk.last + 40, side, shape.span);
        Hill(line, shape, stations, valleySide, terrain, land, side, palette, out);
    }
    if (chunk.first == 0) EndBoard(line, 0, palette, out);
    if (chunk.last == line.size() - 1) EndBoard(line, line.size() - 1, palette, out);
}

ColliderMesh Collider(const TrackLine& line) {
    ColliderMesh mesh;
    if (line.size() < 2) return mesh;
    const std::vector<int> stations = RoadMesh::Stations(line, 0, line.size() - 1);
    for (int side : {-1, 1}) {
        std::uint32_t previous = 0;
        for (std::size_t k = 0; k < stations.size(); ++k) {
            const int i = stations[k];
            const float inner = Limited(line, i, side, RoadLayout::barrier);
            const float outer = std::max(
                inner + 0.3f, Limited(line, i, side, RoadLayout::barrier + RoadLayout::barrierThickness));
            const Vector3 a = line.SurfacePoint(i, float(side) * inner),
                          b = line.SurfacePoint(i, float(side) * outer);
            const Vector3 up{0, RoadLayout::barrierHeight, 0}, down{0, -colliderDepth, 0};
            // Inner bottom, inner top, outer top, outer bottom.
            const std::uint32_t v = mesh.Add(a + down);
            mesh.Add(a + up);
            mesh.Add(b + up);
            mesh.Add(b + down);
            const Vector3 right = line.samples[std::size_t(i)].Right() * float(side);
            const Vector3 forward = line.samples[std::size_t(i)].Forward();
            if (k == 0) mesh.QuadFacing(v, v + 1, v + 2, v + 3, -forward);
            if (k + 1 == stations.size()) mesh.QuadFacing(v, v + 1, v + 2, v + 3, forward);
            if (k > 0) {
                const std::uint32_t p = previous;
                mesh.QuadFacing(p, v, v + 1, p + 1, -right); // the face toward the road
                mesh.QuadFacing(p + 1, v + 1, v + 2, p + 2, Vector3::up);
                mesh.QuadFacing(p + 2, v + 2, v + 3, p + 3, right);
                mesh.QuadFacing(p + 3, v + 3, v, p, Vector3::down);
            }
            previous = v;
        }
    }
    // Walls across the far ends of both aprons, joining the two sides.
    for (int i : {0, line.size() - 1}) {
        const RoadSample& s = line.samples[std::size_t(i)];
        const Vector3 away = s.Forward() * (i == 0 ? -1.0f : 1.0f);
        const float half = RoadLayout::barrier + RoadLayout::barrierThickness;
        const Vector3 up{0, RoadLayout::barrierHeight, 0}, down{0, -colliderDepth, 0};
        const Vector3 l = line.SurfacePoint(i, -half), r = line.SurfacePoint(i, half);
        const std::uint32_t v = mesh.Add(l + down);
        mesh.Add(l + up);
        mesh.Add(r + up);
        mesh.Add(r + down);
        mesh.Add(l + down + away);
        mesh.Add(l + up + away);
        mesh.Add(r + up + away);
        mesh.Add(r + down + away);
        mesh.QuadFacing(v, v + 1, v + 2, v + 3, -away);
        mesh.QuadFacing(v + 4, v + 5, v + 6, v + 7, away);
        mesh.QuadFacing(v + 1, v + 5, v + 6, v + 2, Vector3::up);
    }
    return mesh;
}

} // namespace Barriers
