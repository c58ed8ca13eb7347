// Rect, Bounds, Color: edges of containment, hex text and byte conversion.
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

using namespace platform;

// Pins down the edge rules of Rect and Bounds and the conversions between Color, Color32 and hex
// text. The two shapes differ on purpose in these expectations: rectangles that only touch do not
// overlap, while boxes that touch do intersect. Colour channels are floats that become bytes by
// clamping, scaling by 255 and rounding.
TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
    // Position and size: x runs from 10 to 110 and y from 20 to 70.
    Rect r{10, 20, 100, 50};
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},                            // minimum corner
        {{109.9f, 69.9f}, true}, {{110, 40}, false}, // maximum edge is outside
        {{50, 70}, false},       {{9.99f, 30}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(Rect(0, 0, -10, -10).Contains({-5, -5})); // a negative size still spans its area
}

TEST(Rect, OverlapsNeedsSharedArea) {
    Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.Overlaps({5, 5, 10, 10}));
    EXPECT_FALSE(a.Overlaps({10, 0, 5, 5})); // touching edges
    EXPECT_TRUE(a.Overlaps({2, 2, 1, 1}));   // inside
    // Wide enough in x, from -5 to 25, but y starts at 11, past the edge at 10. Both axes must
    // overlap.
    EXPECT_FALSE(a.Overlaps({-5, 11, 30, 3}));
}

TEST(Bounds, EncapsulateAndIntersect) {
    // Centre and size, so the box starts as -1 to 1 on each axis; the added point moves only the
    // maximum x, to 3.
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_TRUE(b.Contains({3, 1, 1}));
    // This box spans x from 3 to 5 and shares just the plane x = 3; the next one starts at 4.
    EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2}))); // touching counts for boxes
    EXPECT_FALSE(b.Intersects(Bounds({5, 0, 0}, {2, 2, 2})));
    EXPECT_EQ(b.ClosestPoint({10, 0, 0}), Vector3(3, 0, 0));
}

TEST(Color, HexTextParsesAndRejects) {
    struct Case {
        const char* text;
        bool ok;
        Color32 color;
    } cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"ff8000", true, {255, 128, 0, 255}},  // '#' optional, lower case
        {"#10203040", true, {16, 32, 48, 64}}, // with alpha
        {"#F80", true, {255, 136, 0, 255}},    // short form
        {"#FF80", false, {}},                  // wrong length
        {"#GG0000", false, {}},                // not hex
        {"", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = Color::FromHex(c.text);
        // Must be fatal, because the parsed value is dereferenced below. In the short form each
        // digit is doubled: 8 becomes 88, which is 136.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Color32(*parsed), c.color) << c.text;
        }
    }
    EXPECT_EQ(Color(1, 0.5f, 0).ToHexRGB(), "FF8000"); // 127.5 rounds to even: 128
    // 0.25 * 255 = 63.75 rounds to 64, hex 40.
    EXPECT_EQ(Color(0, 0, 0, 0.25f).ToHexRGBA(), "00000040");
}

TEST(Color, ByteConversionClampsAndRounds) {
    EXPECT_EQ(Color32(Color(1.5f, -0.2f, 0.5f, 1)), Color32(255, 0, 128, 255));
    Color back = Color32(51, 102, 153, 204);
    EXPECT_EQ(back, Color(0.2f, 0.4f, 0.6f, 0.8f));
    // Shows that packing and unpacking agree on the byte order, not which order it is.
    EXPECT_EQ(Color32::FromRGBA(0x11223344u).ToRGBA(), 0x11223344u);
    float h, s, v;
    Color::RGBToHSV(Color(0.2f, 0.6f, 0.4f), h, s, v);
    EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(0.2f, 0.6f, 0.4f));
}
