// The 2D batch drawn on a real offscreen GL context (desktop core and ES), checked by pixel statistics.
#include "platform/render/Texture.h"
#include "tests/platform/render/PixelStats.h"
#include "tests/platform/render/RenderTestWindow.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;
using zarn::test::Coverage;
using zarn::test::Intermediate;
using zarn::test::Mean;
using zarn::test::Region;

namespace {
// Draws small scenes with the 2D batch into an offscreen window and measures the pixels that come
// back. The picture tests pass a lambda to the fixture's Frame, get a bitmap for it, and compare
// regions or single pixels with positions worked out by hand on a 256 x 256 canvas. The last two
// tests ignore the picture and read the draw-call and state-change counts, which describe the
// latest frame and so must be read before another is drawn. The suite runs once for each GL API,
// with a new window per test.
constexpr Rgba8 black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255},
    blue{0, 0, 255, 255}, cyan = Rgba8::Hex(0x36D7FF);

/// Sum of brightness (0..1 per pixel) over the region: the area a white shape covers on black, AA included.
double CoveredArea(const Bitmap& image, Region r) {
    // Mean clips the region to the image but the product below uses the full r.w * r.h, so the
    // region must lie inside the image or the area comes out too large. A 10 x 10 region of grey
    // 128 counts as 128 / 255 * 100, about 50 pixels.
    auto m = Mean(image, r);
    return (m.r + m.g + m.b) / (3 * 255.0) * r.w * r.h;
}

// The parameter picks the GL API. GoogleTest builds a new fixture object for each test, so no
// batch or texture state carries over from one test to the next through `gl`.
class Batch2DTest : public ::testing::TestWithParam<GlApi> {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws on a context
    // that failed to open.
    void SetUp() override { ASSERT_TRUE(gl.ok()) << gl.error(); }
    Bitmap Frame(const std::function<void(Batch2D&)>& draw, Rgba8 clear = black) {
        return gl.Frame(draw, clear);
    }
    zarn::test::RenderTestWindow gl{GetParam()};
};

TEST_P(Batch2DTest, RectanglesLandOnTheirPixelsWithTopLeftOrigin) {
    auto image = Frame([](Batch2D& b) { b.FillRect(32, 48, 64, 40, red); });
    // Comparing with exactly 1.0 is sound: when each pixel matches, Coverage divides a count by
    // itself. One stray pixel among these 2560 would already fail.
    EXPECT_EQ(Coverage(image, {32, 48, 64, 40}, red), 1.0);
    // One pixel outside on each side stays clear (catches a flipped y or a half-pixel shift).
    EXPECT_EQ(Coverage(image, {32, 47, 64, 1}, black), 1.0);
    // Row 88 is the first below the rectangle (48 + 40), and column 96 further down is the first
    // to its right (32 + 64).
    EXPECT_EQ(Coverage(image, {32, 88, 64, 1}, black), 1.0);
    EXPECT_EQ(Coverage(image, {31, 48, 1, 40}, black), 1.0);
    EXPECT_EQ(Coverage(image, {96, 48, 1, 40}, black), 1.0);
}

TEST_P(Batch2DTest, VerticalGradientRunsFromTopToBottom) {
    auto image = Frame([](Batch2D& b) { b.FillRect(0, 0, 256, 256, Gradient{blue, green}); });
    // Two-row strips average out the half-pixel offset. Rows 0 and 1 have their centres at 0.5 and
    // 1.5, so green averages 255 * 1 / 256, about 1; rows 127 and 128 straddle the exact middle
    // and average 127.5.
    auto top = Mean(image, {0, 0, 256, 2}), middle = Mean(image, {0, 127, 256, 2}),
         bottom = Mean(image, {0, 254, 256, 2});
    EXPECT_GT(top.b, 250);
    EXPECT_LT(top.g, 5);
    EXPECT_GT(bottom.g, 250);
    EXPECT_LT(bottom.b, 5);
    EXPECT_NEAR(middle.g, 127.5, 3);
    EXPECT_NEAR(middle.b, 127.5, 3);
}

TEST_P(Batch2DTest, BlendModesOverAnOpaqueBase) {
    struct Case {
        const char* what;
        BlendMode mode;
        Rgba8 source;
        // Expected mean of the square. Alpha 128 weighs 128 / 255: white over blue gives 255 *
        // 0.502 = 128 in red and green while blue stays at 255. Additive keeps the blue and adds
        // 128 of red.
        double r, g, b;
    } cases[] = {
        {"alpha: half white over blue", BlendMode::Alpha, {255, 255, 255, 128}, 128, 128, 255},
        {"additive: half red onto blue", BlendMode::Additive, {255, 0, 0, 128}, 128, 0, 255},
        {"opaque: alpha ignored", BlendMode::Opaque, {255, 0, 0, 128}, 255, 0, 0},
    };
    for (const Case& c : cases) {
        auto image = Frame([&](Batch2D& b) {
            b.FillRect(0, 0, 256, 256, blue);
            // The blend changes between two rectangles of one frame, so the base must reach the
            // target under the old mode before the second is blended onto it.
            b.SetBlend(c.mode);
            b.FillRect(64, 64, 128, 128, c.source);
        });
        auto m = Mean(image, {64, 64, 128, 128});
        EXPECT_NEAR(m.r, c.r, 2) << c.what;
        EXPECT_NEAR(m.g, c.g, 2) << c.what;
        EXPECT_NEAR(m.b, c.b, 2) << c.what;
    }
}

TEST_P(Batch2DTest, ScissorAndTransformPlaceGeometry) {
    // An off-centre scissor (top-left origin, like everything else) keeps exactly its rectangle.
    auto clipped = Frame([](Batch2D& b) {
        b.SetScissor(16, 32, 64, 48);
        b.FillRect(0, 0, 256, 256, red);
    });
    EXPECT_EQ(Coverage(clipped, {16, 32, 64, 48}, red), 1.0);
    // The whole-image fraction proves that nothing leaked outside the scissor: 3072 red pixels of
    // 65536. The region check above would miss a leak.
    EXPECT_DOUBLE_EQ(Coverage(clipped, {0, 0, 256, 256}, red), 64.0 * 48 / (256 * 256));

    // A canvas drawn at half scale, moved right by 100 pixels.
    auto scaled = Frame([](Batch2D& b) {
        // The right-hand factor applies first: corner (256, 256) scales to (128, 128), then moves
        // to (228, 128). In the opposite order the shift would be halved too and the square would
        // start at x = 50.
        b.SetTransform(Affine2D::Translate(100, 0) * Affine2D::Scale(0.5f, 0.5f));
        b.FillRect(0, 0, 256, 256, green);
    });
    EXPECT_EQ(Coverage(scaled, {100, 0, 128, 128}, green), 1.0);
    EXPECT_DOUBLE_EQ(Coverage(scaled, {0, 0, 256, 256}, green), 0.25);
}

TEST_P(Batch2DTest, ChamferCutsTopLeftAndBottomRightWithSmoothEdges) {
    const auto shape = ChamferRect::Make(64, 64, 128, 128, 32);
    auto image = Frame([&](Batch2D& b) { b.FillChamfer(shape, Gradient::Solid(white)); });
    // The cut runs from (96, 64) to (64, 96), the line x + y = 160. Pixel (68, 68) lies about 16
    // px outside it, well clear of the feather, and (187, 187) mirrors it at the other corner.
    EXPECT_EQ(image.At(68, 68), black) << "top-left corner is cut";
    EXPECT_EQ(image.At(187, 187), black) << "bottom-right corner is cut";
    EXPECT_EQ(image.At(187, 68), white) << "top-right corner stays";
    EXPECT_EQ(image.At(68, 187), white) << "bottom-left corner stays";
    // Area: the square less two triangles of 32 x 32 / 2; the feather is centred on the edge so it keeps it.
    EXPECT_NEAR(CoveredArea(image, {60, 60, 136, 136}), 128.0 * 128 - 32 * 32, 128 * 128 * 0.005);
    EXPECT_GT(Intermediate(image, {64, 64, 32, 32}, black, white), 20) << "the cut edge is anti-aliased";

    // The same shape without a feather should leave no blended pixel in the corner that the cut
    // crosses.
    auto hard = Frame([&](Batch2D& b) { b.FillChamfer(shape, Gradient::Solid(white), 0); });
    EXPECT_EQ(Intermediate(hard, {64, 64, 32, 32}, black, white), 0) << "feather 0 draws hard edges";
}

TEST_P(Batch2DTest, StrokesFollowTheChamferAtTheirOffset) {
    const auto shape = ChamferRect::Make(64, 64, 128, 128, 24);
    // The highlight ring: 4 px wide, 6 px outside the edge, so rows 54..57 above the top edge.
    auto ring = Frame([&](Batch2D& b) { b.StrokeChamfer(shape, 6, 4, cyan); });
    EXPECT_EQ(Coverage(ring, {128, 54, 1, 4}, cyan, 6), 1.0);
    EXPECT_EQ(Coverage(ring, {128, 48, 1, 6}, black, 6), 1.0);
    EXPECT_EQ(Coverage(ring, {128, 58, 1, 100}, black, 6), 1.0) << "the gap and the inside stay empty";
    // These pixels would belong to a ring with square corners. The cut ring's outer edge runs near
    // x + y = 138, while the sums here stay below 120, so they are outside it.
    EXPECT_EQ(Coverage(ring, {56, 56, 4, 4}, black, 6), 1.0)
        << "the ring is cut at the top-left like its shape";
    EXPECT_GT(Coverage(ring, {192 + 6, 128, 4, 1}, cyan, 6), 0.99) << "right side";

    // The hairline: 2 px inside the edge.
    auto hairline = Frame([&](Batch2D& b) { b.StrokeChamfer(shape, -2, 2, white); });
    EXPECT_EQ(Coverage(hairline, {128, 64, 1, 2}, white, 6), 1.0);
    EXPECT_EQ(Coverage(hairline, {128, 67, 1, 60}, black, 6), 1.0);
    EXPECT_EQ(Coverage(hairline, {128, 60, 1, 3}, black, 6), 1.0);

    // A glow fades outwards from the edge.
    auto glow = Frame([&](Batch2D& b) {
        // Both ends share cyan's RGB and differ in alpha alone, so the fade does not drift towards
        // another colour.
        b.StrokeChamfer(shape, 0, 16, cyan, Rgba8{cyan.r, cyan.g, cyan.b, 0});
    });
    // The band covers rows 48 to 63. Two-row samples centred 2, 8 and 16 - 1 = 15 px from the edge
    // would have about 7/8, 1/2 and 1/16 of the full blue in a linear fade, so the last is near 16
    // and passes the limit of 20.
    auto near = Mean(glow, {128, 61, 1, 2}).b, mid = Mean(glow, {128, 55, 1, 2}).b,
         far = Mean(glow, {128, 48, 1, 2}).b;
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    EXPECT_LT(far, 20);
}

TEST_P(Batch2DTest, ShadowIsOffsetAndFadesAcrossItsBlur) {
    const auto shape = ChamferRect::Make(64, 64, 128, 64, 0);
    // A black shadow needs a white background to be seen. At alpha 128 it leaves 255 * (1 - 128 /
    // 255) = 127, the value expected inside.
    auto image = Frame([&](Batch2D& b) { b.ShadowChamfer(shape, 0, 16, 32, Rgba8{0, 0, 0, 128}); }, white);
    // Moved down 16: its bottom edge is at y 144, blurred over 128..160.
    auto at = [&](int y) { return image.At(128, y).r; };
    // Row 100 is past the upper blur band, which spans 64 to 96 once the top edge has moved to 80,
    // and above the lower one that starts at 128.
    EXPECT_NEAR(at(100), 127, 2) << "full shadow inside";
    EXPECT_LT(at(135), at(145));
    EXPECT_LT(at(145), at(155));
    EXPECT_LT(at(155), 255);
    EXPECT_EQ(at(165), 255) << "nothing beyond the blur";
    EXPECT_EQ(image.At(128, 50).r, 255) << "the offset leaves the top free";
}

TEST_P(Batch2DTest, CirclesAndArcs) {
    auto disc = Frame([](Batch2D& b) { b.FillCircle(128, 128, 60, Gradient::Solid(white)); });
    // The 1 % tolerance, about 113 of 11310 pixels, leaves room for a circle built from straight
    // segments.
    EXPECT_NEAR(CoveredArea(disc, {0, 0, 256, 256}), 3.14159265 * 60 * 60, 3.14159265 * 60 * 60 * 0.01);

    // A quarter arc from +x sweeping clockwise on screen covers the bottom-right quadrant only.
    auto arc = Frame([](Batch2D& b) { b.StrokeCircle(128, 128, 80, 8, white, 0, 90); });
    // The point at 45 degrees on the radius: 80 / 1.414 rounds to 57. With y growing downwards,
    // plus in both axes is the bottom-right quadrant.
    const int d = int(std::lround(80 / std::sqrt(2.0)));
    EXPECT_EQ(arc.At(128 + d, 128 + d), white);
    EXPECT_EQ(arc.At(128 + d, 128 - d), black);
    EXPECT_EQ(arc.At(128 - d, 128 + d), black);
    EXPECT_EQ(arc.At(128, 128), black) << "a ring, not a disc";
}

TEST_P(Batch2DTest, ImagesSampleTopLeftFirstAndAreTinted) {
    const Rgba8 texels[4] = {red, green, blue, white}; // top row: red, green; bottom row: blue, white
    // Point filtering keeps the texel borders sharp at 128; a linear filter would mix colours
    // there and the exact coverage checks would fail.
    auto checker = Texture::Create(2, 2, TextureFormat::Rgba8, texels, {FilterMode::Point, WrapMode::Clamp});
    ASSERT_TRUE(checker) << checker.error();
    auto image = Frame([&](Batch2D& b) {
        b.DrawImage(*checker, 0, 0, 256, 256);
        // The last four arguments select u and v from 0.5 to 1, the white texel. White times the
        // red tint gives red, and the spot lies in the white quadrant, so the red can come only
        // from this draw.
        b.DrawImage(*checker, 160, 160, 64, 64, Rgba8{255, 0, 0, 255}, 0.5f, 0.5f, 1,
                    1); // white texel, red tint
    });
    EXPECT_EQ(Coverage(image, {0, 0, 128, 128}, red), 1.0);
    EXPECT_EQ(Coverage(image, {128, 0, 128, 128}, green), 1.0);
    EXPECT_EQ(Coverage(image, {0, 128, 128, 128}, blue), 1.0);
    EXPECT_EQ(Coverage(image, {160, 160, 64, 64}, red), 1.0);

    // An alpha-only texture reads as white with that alpha (glyph atlases).
    const std::uint8_t half = 128;
    auto mask = Texture::Create(1, 1, TextureFormat::Alpha8, &half);
    ASSERT_TRUE(mask) << mask.error();
    auto masked = Frame([&](Batch2D& b) { b.DrawImage(*mask, 0, 0, 256, 256, green); });
    auto m = Mean(masked, {0, 0, 256, 256});
    // The green tint at alpha 128 over black gives 128 green. Red stays at 0 because the texture's
    // white is multiplied by the tint.
    EXPECT_NEAR(m.g, 128, 2);
    EXPECT_NEAR(m.r, 0, 1);
}

TEST_P(Batch2DTest, RawQuadsAndTrianglesAfterOtherGeometry) {
    const Rgba8 texels[4] = {red, green, blue, white};
    auto checker = Texture::Create(2, 2, TextureFormat::Rgba8, texels, {FilterMode::Point, WrapMode::Clamp});
    ASSERT_TRUE(checker) << checker.error();
    auto image = Frame([&](Batch2D& b) {
        b.FillRect(0, 0, 16, 16, white); // earlier vertices: indices below must be offset past them
        const BatchVertex triangle[3] = {
            {100, 100, 0, 0, blue}, {164, 100, 0, 0, blue}, {100, 164, 0, 0, blue}};
        // The indices count from the first vertex of this call, not of the batch; without an
        // offset they would pick up corners of the white rectangle.
        const std::uint16_t order[3] = {0, 1, 2};
        b.PushTriangles(triangle, order);
        // PushQuad takes vertices alone, so the texture its coordinates refer to has to be set
        // beforehand.
        b.SetTexture(&*checker);
        const BatchVertex quad[4] = {{180, 20, 0.5f, 0, white, 1},
                                     {240, 20, 1, 0, white, 1},
                                     {240, 80, 1, 0.5f, white, 1},
                                     {180, 80, 0.5f, 0.5f, white, 1}};
        b.PushQuad(quad); // the checker's top-right texel: green
    });
    EXPECT_EQ(Coverage(image, {0, 0, 16, 16}, white), 1.0);
    // The long side is the line x + y = 264: (110, 110) is inside it and (160, 160) beyond it,
    // though still within the triangle's bounding box.
    EXPECT_EQ(image.At(110, 110), blue);
    EXPECT_EQ(image.At(160, 160), black) << "the triangle's far side stays empty";
    EXPECT_EQ(Coverage(image, {180, 20, 60, 60}, green), 1.0);
}

TEST_P(Batch2DTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
    // 8 x 8 source: a 2-texel red border round a green middle.
    Bitmap source(8, 8, red);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            source.Set(x, y, green);
    auto texture = Texture::FromBitmap(source, {FilterMode::Point, WrapMode::Clamp});
    ASSERT_TRUE(texture) << texture.error();
    const float border[4] = {2, 2, 2, 2};
    auto image = Frame([&](Batch2D& b) {
        // The final 8 is screen pixels per texel, so 2-texel borders become 16 px and the middle
        // is left with 192 - 32 = 160 by 128 - 32 = 96.
        b.DrawNineSlice(*texture, 32, 32, 192, 128, 0, 0, 8, 8, border, 8); // borders 16 px on screen
        // Two 16 px borders need 32 px but the target has 16, so they must share it and leave no
        // room for green.
        b.DrawNineSlice(*texture, 0, 200, 16, 16, 0, 0, 8, 8, border, 8);   // smaller than its borders
    });
    EXPECT_EQ(Coverage(image, {32, 32, 192, 16}, red), 1.0) << "top border";
    EXPECT_EQ(Coverage(image, {32, 32, 16, 128}, red), 1.0) << "left border";
    EXPECT_EQ(Coverage(image, {208, 32, 16, 128}, red), 1.0) << "right border";
    EXPECT_EQ(Coverage(image, {48, 48, 160, 96}, green), 1.0) << "stretched middle";
    EXPECT_EQ(Coverage(image, {0, 200, 16, 16}, red), 1.0) << "borders shrink, the middle vanishes";
}

TEST_P(Batch2DTest, PlainShapesShareAnImageBatchAndOnlyStateChangesFlush) {
    // No pixel data is passed, so the contents are unspecified; that is fine here because counts
    // alone are checked.
    auto atlas = Texture::Create(4, 4, TextureFormat::Rgba8, nullptr);
    auto other = Texture::Create(4, 4, TextureFormat::Rgba8, nullptr);
    ASSERT_TRUE(atlas && other);
    struct Case {
        const char* what;
        std::function<void(Batch2D&)> draw;
        int drawCalls;
    } cases[] = {
        {"nothing drawn", [](Batch2D&) {}, 0},
        {"panels, rings and images of one atlas interleaved",
         [&](Batch2D& b) {
             // 600 shapes, a third of them textured, must fit one draw call: untextured shapes may
             // not force a switch away from the atlas.
             for (int i = 0; i < 200; ++i) {
                 b.FillChamfer(ChamferRect::Make(float(i), 10, 40, 20, 6), Gradient{red, blue});
                 b.DrawImage(*atlas, float(i), 40, 8, 8);
                 b.StrokeCircle(float(i), 80, 10, 2, white);
             }
         },
         1},
        {"a second texture and back",
         [&](Batch2D& b) {
             // Draws keep their order, so the two atlas images cannot be merged around the other
             // texture.
             b.DrawImage(*atlas, 0, 0, 8, 8);
             b.DrawImage(*other, 0, 0, 8, 8);
             b.DrawImage(*atlas, 0, 0, 8, 8);
         },
         3},
        {"a texture set but not yet sampled switches freely",
         [&](Batch2D& b) {
             // A texture matters to the batch once something samples it. The plain rectangle does
             // not, so the atlas can replace it without a flush.
             b.SetTexture(other.operator->());
             b.FillRect(0, 0, 8, 8, red);
             b.DrawImage(*atlas, 0, 0, 8, 8);
         },
         1},
        {"blend and scissor changes",
         [&](Batch2D& b) {
             b.FillRect(0, 0, 8, 8, red);
             b.SetBlend(BlendMode::Additive);
             b.FillRect(0, 0, 8, 8, red);
             b.SetScissor(0, 0, 4, 4);
             b.FillRect(0, 0, 8, 8, red);
             b.SetScissor(0, 0, 4, 4); // unchanged: no flush
             b.FillRect(0, 0, 8, 8, red);
         },
         3},
    };
    for (const Case& c : cases) {
        gl.Frame(c.draw);
        // The batch's own count and the renderer's must agree, which shows that no draw is issued
        // or counted outside the batch.
        EXPECT_EQ(gl.batch->stats().drawCalls, c.drawCalls) << c.what;
        EXPECT_EQ(Renderer::LastFrameStats().drawCalls, c.drawCalls) << c.what;
    }
}

TEST_P(Batch2DTest, StateChangesDoNotGrowWithTheNumberOfShapes) {
    auto frameOf = [&](int shapes) {
        gl.Frame([&](Batch2D& b) {
            for (int i = 0; i < shapes; ++i)
                b.FillChamfer(ChamferRect::Make(float(i % 200), 20, 30, 30, 8), Gradient{red, blue});
        });
        // The first frame may set state that later frames find already in place. Measuring the
        // second keeps that start-up cost out of the comparison.
        gl.Frame([&](Batch2D& b) { // the second frame sees a warm cache
            for (int i = 0; i < shapes; ++i)
                b.FillChamfer(ChamferRect::Make(float(i % 200), 20, 30, 30, 8), Gradient{red, blue});
        });
        return Renderer::LastFrameStats();
    };
    const RenderStats few = frameOf(10), many = frameOf(2000);
    EXPECT_EQ(few.stateChanges, many.stateChanges);
    EXPECT_EQ(many.drawCalls, 1);
    // A rectangle with two corners cut is a hexagon, which takes at least 4 triangles; the feather
    // adds more, hence strictly greater.
    EXPECT_GT(many.triangles, 2000 * 4);
}

// The generator gives each instance a readable suffix. GoogleTest requires these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Contexts, Batch2DTest, ::testing::Values(GlApi::DesktopCore, GlApi::Es),
                         [](const auto& info) { return info.param == GlApi::Es ? "Es3" : "Core33"; });

} // namespace
