// Section previews: every section has its picture, the same on every run, with the stretch drawn where
// its start (green) and finish (red) are, in its land's colours. ZARN_PREVIEW_DIR=dir writes them out.
#include "game/track/SectionPreview.h"

#include "game/catalogue/CatalogueLoader.h"
#include "game/track/RoadGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

bool Reddish(platform::Rgba8 c) {
    return c.r > 180 && c.g < 90 && c.b < 90;
}
bool Greenish(platform::Rgba8 c) {
    return c.g > 150 && c.r < 90 && c.b < 130;
}

/// How many texels of the picture pass `test`.
template <class F> int Count(const platform::Bitmap& b, F&& test) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += test(b.At(x, y));
    return n;
}

/// The mean texel position of the texels passing `test`.
template <class F> std::pair<double, double> Centroid(const platform::Bitmap& b, F&& test) {
    double x = 0, y = 0;
    int n = 0;
    for (int j = 0; j < b.height(); ++j)
        for (int i = 0; i < b.width(); ++i)
            if (test(b.At(i, j))) x += i, y += j, ++n;
    return {x / std::max(n, 1), y / std::max(n, 1)};
}

TEST(SectionPreview, UphillIsTheSamePictureHalfRoundWithItsOwnStart) {
    auto content = LoadCatalogue("content");
    ASSERT_TRUE(content);
    auto line = RoadGenerator::Generate(content->maps[4].track);
    ASSERT_TRUE(line);
    const platform::Bitmap down = SectionPreview::Paint(*line, 1, 1, false, 256, 144);
    const platform::Bitmap up = SectionPreview::Paint(*line, 1, 1, true, 256, 144);
    // Uphill starts where downhill finishes: its green start is the downhill red finish turned half round.
    const auto finish = Centroid(down, Reddish), start = Centroid(up, Greenish);
    EXPECT_NEAR(start.first, 255 - finish.first, 2.0);
    EXPECT_NEAR(start.second, 143 - finish.second, 2.0);
}

TEST(SectionPreview, EverySectionHasItsPictureWithStartAndFinish) {
    auto content = LoadCatalogue("content");
    ASSERT_TRUE(content);
    const char* out = std::getenv("ZARN_PREVIEW_DIR");
    platform::Rgba8 landTone[3];
    for (int map = 0; map < 9; ++map) {
        auto line = RoadGenerator::Generate(content->maps[std::size_t(map)].track);
        ASSERT_TRUE(line);
        for (int section = 0; section < 4; ++section) {
            SCOPED_TRACE(testing::Message() << "map " << map << " section " << section);
            // Small pictures keep the test quick; one is painted at the menus' size.
            const bool full = map == 4 && section == 1;
            const platform::Bitmap picture =
                full || out ? SectionPreview::Paint(*line, map / 3, section)
                            : SectionPreview::Paint(*line, map / 3, section, false, 256, 144);
            if (full) {
                ASSERT_EQ(picture.width(), SectionPreview::width);
                ASSERT_EQ(picture.height(), SectionPreview::height);
            }
            EXPECT_GT(Count(picture, Greenish), 40); // the start
            EXPECT_GT(Count(picture, Reddish), 40);  // the finish
            if (out)
                (void)picture.SavePng(std::string(out) + "/" + content->maps[std::size_t(map)].name +
                                      "ABCF"[section] + ".png");
            if (map == 0 && section == 0) {
                const platform::Bitmap again =
                    SectionPreview::Paint(*line, 0, 0, false, picture.width(), picture.height());
                EXPECT_TRUE(std::equal(
                    picture.data(), picture.data() + 4 * picture.width() * picture.height(), again.data()));
            }
            if (section == 0) landTone[map / 3] = picture.At(4, 4);
        }
    }
    // The lands look their own: green forest, red canyon, dark night (a corner of the ground).
    EXPECT_GT(landTone[0].g, landTone[0].r);
    EXPECT_GT(landTone[1].r, landTone[1].b + 40);
    EXPECT_LT(int(landTone[2].r) + landTone[2].g + landTone[2].b, 200);
}

} // namespace
