// The world's layout from a stretch: the ground never rises over a road and meets its shoulders, the
// valley gets the rail and the hill the wall, chunks of about 50 units, the signs of each direction on
// the outside of its bends facing its drivers, and scenery from the seed, clear of every road.
#include "game/track/Barriers.h"
#include "game/track/RoadMesh.h"
#include "game/track/TrackWorld.h"
#include "tests/game/track/TestStretches.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using platform::Vector3;

namespace {

// Checks what BuildTrackLayout makes of a road stretch: ground, barriers, chunks, signs and
// scenery. Each TEST_P runs once per entry of AllStretches(), the parameter being the index, and
// the fixture hands it the stretch along with its layout. A layout is built when first asked for
// and then shared by the later tests of that stretch, so they only read it and may run in any
// order. The plain TESTs at the end build layouts of their own, because they need a chosen land or
// seed.
class EachStretch : public ::testing::TestWithParam<int> {
protected:
    const tracktest::NamedStretch& stretch() const {
        return tracktest::AllStretches()[std::size_t(GetParam())];
    }
    const TrackLayout& layout() const {
        // GoogleTest makes a new fixture object for each test, so the layouts live in a function
        // static. The vector is sized once and holds pointers, which keeps the returned references
        // valid.
        static std::vector<std::unique_ptr<TrackLayout>> cache(tracktest::AllStretches().size());
        auto& made = cache[std::size_t(GetParam())];
        if (!made) made = std::make_unique<TrackLayout>(BuildTrackLayout(stretch().section));
        return *made;
    }
};

// GoogleTest puts this name into the test's own, so stretch names must be unique and free of
// spaces and punctuation, as in Map4B.
std::string Name(const ::testing::TestParamInfo<int>& info) {
    return tracktest::AllStretches()[std::size_t(info.param)].name;
}

/// Horizontal distance from p to the nearest sample of `line` more than `skipAlong` units along the
/// road from sample `own` (-1: all samples).
float DistanceToRoad(const TrackLine& line, const Vector3& p, int own = -1, float skipAlong = 0) {
    float best = 1e9f;
    for (int k = 0; k < line.size(); ++k) {
        // The skip goes by distance along the road, not by index: with skipAlong 20, a sample 19
        // units along is ignored and one at exactly 20 counts. If every sample is skipped, the
        // result stays 1e9 and passes any clearance check.
        if (own >= 0 && std::fabs(line.samples[std::size_t(k)].distance -
                                  line.samples[std::size_t(own)].distance) < skipAlong)
            continue;
        const Vector3& q = line.samples[std::size_t(k)].position;
        best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
    }
    return best;
}

} // namespace

TEST_P(EachStretch, GroundStaysUnderTheRoadAcrossItsWholeWidth) {
    const TrackLayout& l = layout();
    int checked = 0;
    // Covers the whole line, including what lies outside first to last. It stops one short because
    // each step blends sample i with i + 1.
    for (int i = 0; i + 1 < l.line.size(); ++i)
        for (float t : {0.0f, 0.5f})
            for (float o = -RoadLayout::edge; o <= RoadLayout::edge + 1e-3f; o += 0.25f) {
                // On the samples and half-way between them.
                const Vector3 p = Vector3::Lerp(l.line.SurfacePoint(i, o), l.line.SurfacePoint(i + 1, o), t);
                const float ground = l.terrain.Height(p.x, p.z);
                // Tested before the height is compared, so that missing ground is never taken for
                // a real height.
                ASSERT_NE(ground, TerrainField::none) << "no ground under sample " << i << " offset " << o;
                ASSERT_LE(ground, p.y - 0.05f) << "sample " << i << " offset " << o;
                ++checked;
            }
    // Guards against a pass in which the loops hardly ran.
    EXPECT_GT(checked, 1000);
}

TEST_P(EachStretch, GroundMeetsTheShouldersWhereNoOtherRoadIsNear) {
    const TrackLayout& l = layout();
    int met = 0, total = 0;
    for (int i = l.line.first; i <= l.line.last; i += 2)
        for (int side : {-1, 1}) {
            const Vector3 edge = l.line.SurfacePoint(i, float(side) * RoadLayout::edge);
            // Away from other parts of the road: samples nearer in space than along the road (a
            // hairpin's other leg, a road passing below or above).
            bool otherRoad = false;
            for (int k = 0; k < l.line.size() && !otherRoad; k += 2) {
                const float along = std::fabs(l.line.samples[std::size_t(k)].distance -
                                              l.line.samples[std::size_t(i)].distance);
                const Vector3& q = l.line.samples[std::size_t(k)].position;
                // The limit grows with the distance along the road, so a road never counts as its
                // own neighbour: 12 units along, only samples nearer than 8.4 count, while on a
                // straight that sample is at least 12 away. From about 23 units along, the limit
                // stays at 16.
                otherRoad =
                    along > 10 && std::hypot(q.x - edge.x, q.z - edge.z) < std::min(16.0f, 0.7f * along);
            }
            if (otherRoad) continue;
            const float gap = edge.y - l.terrain.Height(edge.x, edge.z);
            // Ground above the edge would count as met too;
            // GroundStaysUnderTheRoadAcrossItsWholeWidth is the test that rules it out.
            met += gap < 1.0f;
            ++total;
        }
    ASSERT_GT(total, 100);
    EXPECT_GT(float(met) / float(total), 0.8f) << "the ground within a unit of most shoulders";
}

TEST_P(EachStretch, SkirtsReachTheGroundUnderEveryShoulder) {
    // Wherever the ground falls away under a road (a cliff above another road), the skirt under the
    // shoulder goes down into it: no gap under the road is ever seen.
    const TrackLayout& l = layout();
    for (int i = 0; i < l.line.size(); i += 2)
        for (int side : {-1, 1}) {
            const Vector3 edge = l.line.SurfacePoint(i, float(side) * RoadLayout::edge);
            const float ground = l.terrain.Height(edge.x, edge.z);
            ASSERT_NE(ground, TerrainField::none);
            // SkirtDrop is measured down from the shoulder's edge: with the edge at height 10 and
            // the ground at 4, the drop must be more than 6.
            EXPECT_LT(edge.y - RoadMesh::SkirtDrop(l.line, l.terrain, i, side), ground) << "sample " << i;
        }
}

TEST_P(EachStretch, ValleyTakesTheRailAndFallsAwayTheHillRises) {
    const TrackLayout& l = layout();
    int lower = 0, total = 0;
    float rise = 0;
    for (int i = l.line.first; i <= l.line.last; ++i) {
        // The side is a factor on Right(): 1 is the right of the road in sample order, -1 the
        // left.
        const int valley = l.valleySide[std::size_t(i)];
        ASSERT_TRUE(valley == 1 || valley == -1);
        EXPECT_EQ(Barriers::KindAt(l.valleySide, l.land, i, valley), Barriers::Kind::Rail);
        EXPECT_NE(Barriers::KindAt(l.valleySide, l.land, i, -valley), Barriers::Kind::Rail);
        if (i % 4) continue;
        const RoadSample& s = l.line.samples[std::size_t(i)];
        // Probes 14 units out on each side. Towards the centre of a hairpin of radius 5 that lands
        // beyond the other leg, which is 10 units away, so the checks below ask for a share and a
        // mean, not for every sample.
        const Vector3 v = s.position + s.Right() * (float(valley) * 14),
                      h = s.position - s.Right() * (float(valley) * 14);
        const float hv = l.terrain.Height(v.x, v.z), hh = l.terrain.Height(h.x, h.z);
        if (hv == TerrainField::none || hh == TerrainField::none) continue;
        lower += hv < s.position.y && hv < hh;
        rise += hh - hv;
        ++total;
    }
    ASSERT_GT(total, 50);
    EXPECT_GT(float(lower) / float(total), 0.75f);
    EXPECT_GT(rise / float(total), 3.0f) << "the hill side should stand well above the valley side";
}

TEST_P(EachStretch, ChunksHoldAboutFiftyUnitsOfRoadEach) {
    const TrackLayout& l = layout();
    ASSERT_FALSE(l.chunks.empty());
    EXPECT_EQ(l.chunks.front().first, 0);
    EXPECT_EQ(l.chunks.back().last, l.line.size() - 1);
    for (std::size_t c = 0; c < l.chunks.size(); ++c) {
        if (c > 0) {
            // Neighbouring chunks share their boundary sample. Starting one sample later would
            // leave the piece of road between the two in neither chunk.
            EXPECT_EQ(l.chunks[c].first, l.chunks[c - 1].last);
        }
        const float length = float(l.chunks[c].last - l.chunks[c].first) * Road::sampleSpacing;
        EXPECT_GE(length, 35.0f);
        EXPECT_LE(length, 70.0f);
    }
}

TEST_P(EachStretch, SignsStandOutsideTheBendsAndFaceTheirDrivers) {
    const TrackLayout& l = layout();
    const std::vector<RoadSample> travel[2] = {stretch().section.samples, stretch().section.Reversed()};
    for (int direction = 0; direction < 2; ++direction) {
        SCOPED_TRACE(direction == 0 ? "downhill" : "uphill");
        const std::vector<SignPlacement>& signs = l.signs[std::size_t(direction)];
        const std::vector<RoadSample>& t = travel[direction];
        int arrows = 0;
        for (const SignPlacement& sign : signs) {
            // A sign's sample counts along its own direction of travel, so uphill signs index the
            // reversed samples and not the layout's line.
            const RoadSample& s = t[std::size_t(sign.sample)];
            EXPECT_EQ(sign.turn, s.curvature > 0 ? 1 : -1);
            // On the outside: away from the bend's centre, behind the shoulder.
            const float lateral = Vector3::Dot(sign.position - s.position, s.Right());
            // In a right bend (turn 1) the sign must stand to the left, at a negative lateral; in
            // a left bend a lateral of 9 times -1 gives -9, so one comparison serves both.
            EXPECT_LT(lateral * float(sign.turn), -RoadLayout::edge);
            // Facing back up the road toward the drivers coming.
            EXPECT_LT(Vector3::Dot(sign.facing, s.Forward()), -0.2f);
            arrows += sign.kind == SignPlacement::Kind::Arrow;
        }
        // Every tight bend has its chevrons, every hairpin its arrow.
        int bends = 0;
        for (std::size_t i = 1; i < t.size(); ++i)
            bends += std::fabs(t[i].curvature) >= Signs::tightCurvature &&
                     std::fabs(t[i - 1].curvature) < Signs::tightCurvature;
        // A bend is counted each time the curvature climbs to the tight limit, so an S passing
        // through zero counts as two. Only totals are compared, not which sign belongs to which
        // bend.
        EXPECT_GE(int(signs.size()), bends);
        EXPECT_GE(arrows, int(stretch().section.hairpins.size()));
    }
}

TEST_P(EachStretch, SceneryKeepsClearOfEveryRoad) {
    const TrackLayout& l = layout();
    ASSERT_GT(l.scenery.size(), 20u);
    for (const SceneryItem& item : l.scenery) {
        if (item.kind == SceneryItem::Kind::Lamp) {
            EXPECT_GE(DistanceToRoad(l.line, item.position), RoadLayout::barrier);
            // The lamp's own stretch of road, within 20 units along, is left out here, since a
            // lamp may stand nearer to that than to another road.
            EXPECT_GE(DistanceToRoad(l.line, item.position, item.sample, 20), Scenery::lampOtherRoad);
        } else {
            // The distance is taken from the item's middle, so its footprint is added; the
            // hundredth allows for float rounding.
            EXPECT_GE(DistanceToRoad(l.line, item.position),
                      Scenery::treeClearance + item.Footprint() - 0.01f);
        }
        const float ground = l.terrain.Height(item.position.x, item.position.z);
        if (item.kind != SceneryItem::Kind::Lamp) {
            EXPECT_NEAR(item.position.y, ground, 0.3f);
        }
    }
}

// Range leaves out its upper bound. With the catalogue loaded there are 5 hand-made stretches and
// 27 map sections; without it MapSections() is empty and only the 5 run.
INSTANTIATE_TEST_SUITE_P(TrackLayout, EachStretch, ::testing::Range(0, int(tracktest::AllStretches().size())),
                         Name);

TEST(TrackLayout, SceneryFollowsEachLand) {
    const auto kinds = [](const TrackLayout& l) {
        std::set<SceneryItem::Kind> out;
        for (const SceneryItem& item : l.scenery)
            out.insert(item.kind);
        return out;
    };
    using K = SceneryItem::Kind;
    // The road and seed are the same in all three, only the land differs. Comparing whole sets
    // makes a stray kind fail as well as a missing one.
    EXPECT_EQ(kinds(BuildTrackLayout(tracktest::Switchbacks(0))), (std::set<K>{K::Pine, K::Fir}));
    EXPECT_EQ(kinds(BuildTrackLayout(tracktest::Switchbacks(1))), (std::set<K>{K::RockStack, K::Bush}));
    EXPECT_EQ(kinds(BuildTrackLayout(tracktest::Switchbacks(2))), (std::set<K>{K::Pine, K::Fir, K::Lamp}));
}

TEST(TrackLayout, NightLampsLineTheValleySideAndEveryHairpin) {
    const TrackSection section = tracktest::Twisty(2);
    const TrackLayout l = BuildTrackLayout(section);
    std::vector<const SceneryItem*> lamps;
    for (const SceneryItem& item : l.scenery)
        if (item.kind == SceneryItem::Kind::Lamp) lamps.push_back(&item);
    ASSERT_GE(lamps.size(), std::size_t(section.Length() / 20));
    for (int h : section.hairpins) {
        bool lit = false;
        // Hairpins index the section's samples and lamps the layout's line, which starts the
        // section at line.first. With first at 40, a hairpin at 100 needs a lamp between 138 and
        // 142.
        for (const SceneryItem* lamp : lamps)
            lit |= std::abs(lamp->sample - (h + l.line.first)) <= 2;
        EXPECT_TRUE(lit) << "hairpin at sample " << h;
    }
    // Apart from the hairpins' own, they stand on the valley side.
    int onValley = 0;
    for (const SceneryItem* lamp : lamps)
        onValley += lamp->side == l.valleySide[std::size_t(lamp->sample)];
    // Twisty has two hairpins, of radius 6 and 4, so at most two lamps may stand on the hill side.
    EXPECT_GE(onValley, int(lamps.size() - section.hairpins.size()));
}

TEST(TrackLayout, PlacementIsFixedBySeed) {
    const TrackSection a = tracktest::Switchbacks(0, 17), b = tracktest::Switchbacks(0, 18);
    const TrackLayout first = BuildTrackLayout(a), again = BuildTrackLayout(a), other = BuildTrackLayout(b);
    ASSERT_EQ(first.scenery.size(), again.scenery.size());
    for (std::size_t k = 0; k < first.scenery.size(); ++k) {
        // Compared exactly, without tolerance: the same section must give the same bits.
        EXPECT_EQ(first.scenery[k].position.x, again.scenery[k].position.x);
        EXPECT_EQ(first.scenery[k].position.z, again.scenery[k].position.z);
        EXPECT_EQ(first.scenery[k].kind, again.scenery[k].kind);
    }
    for (int j = 0; j < first.terrain.rows(); j += 7)
        for (int i = 0; i < first.terrain.columns(); i += 7)
            EXPECT_EQ(first.terrain.Vertex(i, j).y, again.terrain.Vertex(i, j).y);
    int moved = 0;
    // Two seeds may place different numbers of items, so only the indices both have are compared.
    for (std::size_t k = 0; k < std::min(first.scenery.size(), other.scenery.size()); ++k)
        moved += !(first.scenery[k].position == other.scenery[k].position);
    EXPECT_GT(moved, int(first.scenery.size() / 2));
}
