// The look's pictures: the highlight ring sits outside a tile's edge and the selected frame inside it, every
// medal tier has its own silhouette and letter, and the same pictures come out on every run.
#include "game/ui/look/FrameArt.h"
#include "game/ui/look/IconArt.h"
#include "game/ui/look/LandArt.h"
#include "game/ui/look/MedalArt.h"
#include "game/ui/look/Palette.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Paints frames, medals, landscapes and icons into bitmaps and checks them by single texels and by
// counts of texels, without opening a window. The comparison here looks at red, green and blue
// only, so a caller to whom alpha matters tests it beside the call. Sample points are worked out
// from the margins, chamfers and sizes handed to the painters, and move when those change. Count
// limits are fractions of a picture's area, which leaves room for softened edges.
bool Near(platform::Rgba8 a, platform::Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(FrameArt, TheRingStandsOutsideTheEdgeAndTheSelectedFrameInsideIt) {
    FrameStyle tile;
    tile.chamfer = 24;
    tile.margin = 40;
    tile.shadowOffset = 12;
    tile.shadowBlur = 20;
    tile.shadowAlpha = 0.5f;
    FrameStyle highlighted = tile;
    highlighted.ring = true;
    const platform::Bitmap normal = FrameArt::Paint(tile), ring = FrameArt::Paint(highlighted);
    ASSERT_EQ(ring.width(), tile.Size());
    // The margin of 40 lies between the bitmap's side and the box, so x 40 is the first column
    // inside the box. Half height keeps the samples clear of the cut corners.
    const int edge = 40, middle = ring.height() / 2; // the box's left edge, half way down
    const auto cyan = [](platform::Rgba8 p) { return p.a > 200 && Near(p, Palette::focus, 30); };
    // A ring from 6 to 10 outside the edge fills columns 30 to 33; the loop takes 31 to 33 and
    // leaves out the outermost one.
    for (int x = edge - 9; x <= edge - 7; ++x)
        EXPECT_TRUE(cyan(ring.At(x, middle))) << "the 4-unit ring 6 to 10 outside the edge, at x " << x;
    EXPECT_LT(ring.At(edge - 3, middle).a, 200) << "between ring and edge only the glow";
    EXPECT_GT(ring.At(edge - 3, middle).a, 40);
    EXPECT_LT(ring.At(edge - 24, middle).a, 12) << "the glow has faded 16 past the edge";
    EXPECT_FALSE(cyan(ring.At(edge + 20, middle))) << "nothing cyan over the tile's picture";
    for (int x = edge - 12; x < edge; ++x)
        EXPECT_FALSE(cyan(normal.At(x, middle))) << "no ring on the normal look, x " << x;
    // The box counts as 88 high here: its lower edge is at 40 + 88 = 128, so y 138 lies 10 below
    // it and still within the margin.
    EXPECT_GT(normal.At(normal.width() / 2, edge + 88 + 10).a, 40) << "a soft shadow under the box";

    FrameStyle selected;
    selected.chamfer = 24;
    // Without a margin the box's edge is the bitmap's side, so a frame 6 wide fills columns 0 to
    // 5. The loop below stays one column clear of both its borders.
    selected.margin = 0;
    selected.innerFrame = 6;
    selected.innerColor = Palette::accent;
    const platform::Bitmap frame = FrameArt::Paint(selected);
    const int row = frame.height() / 2;
    for (int x = 1; x <= 4; ++x)
        EXPECT_TRUE(Near(frame.At(x, row), Palette::accent, 4) && frame.At(x, row).a == 255) << x;
    EXPECT_EQ(frame.At(8, row).a, 0) << "the selected frame is 6 wide, inside the edge";
    EXPECT_EQ(selected.Border(), 40) << "the 9-slice keeps the chamfer and its frames";
}

TEST(MedalArt, EveryTierHasItsOwnSilhouetteAndLetter) {
    const MedalTier tiers[] = {MedalTier::Bronze, MedalTier::Silver, MedalTier::Gold, MedalTier::Platinum};
    std::vector<platform::Bitmap> medals;
    for (MedalTier tier : tiers) {
        medals.push_back(MedalArt::Paint(tier, 64, true));
        // The reference holds only until the next push_back, which may move the bitmaps, so it is
        // used within this turn of the loop alone.
        const platform::Bitmap& m = medals.back();
        int letter = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                letter += m.At(x, y).a == 255 && Near(m.At(x, y), MedalArt::MetalOf(tier).letter, 12) ? 1 : 0;
        // 64 * 64 / 30 is 136 in whole numbers. Only fully opaque texels near the letter's colour
        // count, so the softened rim of the letter adds little.
        EXPECT_GT(letter, 64 * 64 / 30) << MedalLetter(tier) << ": its letter in the letter colour";
    }
    // Silhouettes differ in shape, not only in hue: compare where each is solid.
    for (std::size_t i = 0; i < medals.size(); ++i)
        for (std::size_t j = i + 1; j < medals.size(); ++j) {
            // Counts texels solid in one medal and not in the other; colour plays no part. More
            // than 163 of the 4096 must differ for each of the six pairs.
            int differ = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    differ += (medals[i].At(x, y).a > 200) != (medals[j].At(x, y).a > 200) ? 1 : 0;
            EXPECT_GT(differ, 64 * 64 / 25) << MedalLetter(tiers[i]) << " vs " << MedalLetter(tiers[j]);
        }
    const platform::Bitmap none = MedalArt::Paint(MedalTier::None, 256, false);
    EXPECT_GT(none.At(128, 128).a, 150) << "the none medal's dash";
    EXPECT_LT(none.At(128, 70).a, 20) << "and its faint inside";
}

TEST(LookArt, PicturesAreTheSameOnEveryRun) {
    // Sizes are compared first, so memcmp reads equally many bytes from both. With four bytes a
    // texel, alpha and the colour stored in clear texels have to match as well.
    const auto same = [](const platform::Bitmap& a, const platform::Bitmap& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::memcmp(a.data(), b.data(), std::size_t(a.width() * a.height() * 4)) == 0;
    };
    EXPECT_TRUE(
        same(MedalArt::Paint(MedalTier::Gold, 128, false), MedalArt::Paint(MedalTier::Gold, 128, false)));
    EXPECT_TRUE(
        same(LandArt::Paint(LandStyle::Night, 256, 128, 12), LandArt::Paint(LandStyle::Night, 256, 128, 12)));
    EXPECT_TRUE(same(IconArt::Paint(Icon::Gear, 48), IconArt::Paint(Icon::Gear, 48)));
}

TEST(LookArt, IconsAndPicturesStayInsideTheirShapes) {
    // Casting the counter to Icon relies on values that run from 0 without gaps up to Alert; an
    // icon added after Alert would not be visited.
    for (int i = 0; i <= int(Icon::Alert); ++i) {
        const platform::Bitmap icon = IconArt::Paint(Icon(i), 48);
        int ink = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                ink += icon.At(x, y).a > 128 ? 1 : 0;
        EXPECT_GT(ink, 48 * 48 / 40) << IconArt::Name(Icon(i));
        EXPECT_EQ(icon.At(0, 0).a, 0) << IconArt::Name(Icon(i)) << " stays off the corner";
    }
    // Chamfered pictures are clear beyond the cut corners and opaque everywhere else.
    const platform::Bitmap land = LandArt::Paint(LandStyle::Pines, 128, 64, 16);
    // The 16-unit cut takes the top left and bottom right corners only. (2, 2) and (125, 61) fall
    // in the cut triangles, while the same distance from the other two corners is still solid
    // picture.
    EXPECT_EQ(land.At(2, 2).a, 0);
    EXPECT_EQ(land.At(125, 61).a, 0);
    EXPECT_EQ(land.At(125, 2).a, 255);
    EXPECT_EQ(land.At(2, 61).a, 255);
    EXPECT_EQ(land.At(64, 32).a, 255);
}

} // namespace
