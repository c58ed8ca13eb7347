// Text without a GPU: UTF-8 decoding of bad input, the font start-up error, wrapping, alignment and
// spacing of the layout.
#include "UIFixture.h"
#include "platform/os/Log.h"

using namespace uitest;

namespace {

TEST(Utf8Test, BadSequencesDecodeAsReplacementOneByteAtATime) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"ascii and multi-byte", "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00F1\u20AC\U0001F600"},
        {"stray continuation", "\x80z", U"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate half", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "ab\xE2\x82", U"ab\uFFFD\uFFFD"},
        {"lead byte then ascii", "\xE2(", U"\uFFFD("},
        {"0xFF", "\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        std::u32string got;
        // Next takes pos by reference and moves it on, so the loop has no step of its own. For
        // "\xE2(" the lead byte gets no continuation byte, so one replacement is pushed and "(" is
        // decoded by itself in the next round.
        for (std::size_t pos = 0; pos < c.bytes.size();)
            got.push_back(utf8::Next(c.bytes, pos));
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(utf8::Count(c.bytes), int(c.expected.size())) << c.what;
    }
    std::string out;
    utf8::Append(out, 0xD800); // a surrogate cannot be written
    // These three bytes are U+FFFD in UTF-8.
    EXPECT_EQ(out, "\xEF\xBF\xBD");
    // The limit counts characters, not bytes: 2 keeps "a" and the four-byte emoji, five bytes in
    // all. The literal is split because b is a hex digit and would otherwise be read as part of
    // the \x80 escape.
    EXPECT_EQ(utf8::Truncate("a\xF0\x9F\x98\x80"
                             "b",
                             2),
              "a\xF0\x9F\x98\x80");
}

TEST(FontTest, MissingFontFileIsAnErrorNamingIt) {
    Font::SetDefaultPaths("/nonexistent/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    Log::SetQuiet(true);
    const Status status = Font::LoadDefaults();
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << status.error();
    EXPECT_EQ(Font::Default(FontStyle::Normal), nullptr);
    // This file exists but holds no font, so the error comes from its contents and not from a
    // missing path.
    auto notAFont = Font::Load(ZARN_SOURCE_DIR "/CMakeLists.txt");
    EXPECT_FALSE(notAFont.ok());
    EXPECT_NE(notAFont.error().find("CMakeLists.txt"), std::string::npos);
    Log::SetQuiet(false);
    // The default paths and fonts are shared by the whole process. Without this restore and
    // reload, later tests in the same run would find no normal font.
    Font::SetDefaultPaths("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_TRUE(Font::LoadDefaults().ok());
}

class TextLayoutTest : public UITest {
protected:
    Text& MakeText(const std::string& s, float w, float h, int size = 32) {
        Text& t = PlaceGraphic<Text>(MakeCanvas().transform(), "Text", 0, 0, w, h);
        t.text = s;
        t.fontSize = size;
        return t;
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsLinesInsideTheWidth) {
    const std::string body = "Would you like to watch a video tutorial? Supercalifragilisticexpialidocious";
    Text& t = MakeText(body, 400, 600);
    ASSERT_GE(t.lineCount(), 3);
    const int n = utf8::Count(body);
    // A caret's top differs from the one before it when character i - 1 was the last on its line,
    // so that character must be a space. The body is ASCII, so caret indices also serve as byte
    // indices. "Super" starts at 42, and a break inside that word shows at 43 or later.
    for (int i = 1; i < n; ++i) {
        const Text::CaretSpot here = t.CaretAt(i), before = t.CaretAt(i - 1);
        EXPECT_LE(here.x, 400.5f) << "char " << i;
        if (here.top != before.top && body[std::size_t(i - 1)] != ' ') {
            // Only the word longer than the line may break inside.
            EXPECT_GT(std::size_t(i), body.find("Super")) << "broken inside a word at " << i;
        }
    }
    EXPECT_NEAR(t.preferredHeight(), t.CaretAt(n).bottom - t.CaretAt(0).top, 0.5f);
    // Overflow keeps it on one line as wide as it takes.
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    // No frame runs after the field is changed: the next query must already see the new layout.
    EXPECT_EQ(t.lineCount(), 1);
    EXPECT_GT(t.preferredWidth(), 1000);
}

TEST_F(TextLayoutTest, AlignmentAndLetterSpacingPlaceTheLine) {
    Text& t = MakeText("Options", 600, 200, 44);
    t.fontStyle = FontStyle::Bold;
    const float width = t.preferredWidth();
    ASSERT_GT(width, 100);
    t.alignment = TextAnchor::MiddleCenter;
    EXPECT_NEAR(t.CaretAt(0).x, (600 - width) / 2, 0.01f);
    EXPECT_NEAR((t.CaretAt(0).top + t.CaretAt(0).bottom) / 2, 100, 0.5f);
    t.alignment = TextAnchor::LowerRight;
    // "Options" has seven letters, so caret 7 stands after the last one, at the line's right edge.
    EXPECT_NEAR(t.CaretAt(7).x, 600, 0.01f);
    EXPECT_NEAR(t.CaretAt(0).bottom, 200, 0.01f);
    // +2 units of tracking after every glyph but the last.
    t.letterSpacing = 2;
    // Seven glyphs have six gaps, so the line grows by 12.
    EXPECT_NEAR(t.preferredWidth(), width + 6 * 2, 0.01f);
    EXPECT_NEAR(t.CaretAt(7).x, 600, 0.01f); // still flush right: no trailing spacing
}

} // namespace
