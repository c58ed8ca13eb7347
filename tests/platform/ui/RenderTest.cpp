// Drawing canvases on an offscreen GL window: hard texts draw without failing, text and images share
// batches while overlapping graphics keep their order, fills, slices and group alpha reach the pixels.
#include "OffscreenUIFixture.h"
#include "platform/app/Window.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/GlyphAtlas.h"

#include <memory>

using namespace uitest;

namespace {

class CanvasRenderTest : public OffscreenUITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ASSERT_TRUE(window) << failure;
        canvas = &MakeCanvas();
    }

    /// One frame of every canvas on black; the picture top row first.
    static Bitmap Render() {
        GlDevice& device = Renderer::Device();
        device.BindDefaultFramebuffer();
        device.Clear(0, 0, 0, 1);
        EXPECT_TRUE(UIRenderer::RenderCanvases(Screen::width, Screen::height).ok());
        Bitmap pixels = window->ReadBackBuffer();
        window->SwapBuffers();
        return pixels;
    }
    /// The pixel under a look-sheet point (1920 x 1080 reference, y down).
    static Rgba8 At(const Bitmap& b, float x, float y) { return b.At(int(x * 2 / 3), int(y * 2 / 3)); }
    /// Pixels in a look-sheet box whose channel `c` (0 r, 1 g, 2 b) is above 100.
    static int Ink(const Bitmap& b, float x, float y, float w, float h, int c = 0) {
        int n = 0;
        for (int py = int(y * 2 / 3); py < int((y + h) * 2 / 3); ++py)
            for (int px = int(x * 2 / 3); px < int((x + w) * 2 / 3); ++px) {
                const Rgba8 p = b.At(px, py);
                n += (c == 0 ? p.r : c == 1 ? p.g : p.b) > 100;
            }
        return n;
    }
    static std::shared_ptr<Texture> SolidTexture(int size, Rgba8 border, Rgba8 centre, int borderTexels) {
        Bitmap bits(size, size, centre);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (x < borderTexels || y < borderTexels || x >= size - borderTexels ||
                    y >= size - borderTexels)
                    bits.Set(x, y, border);
        auto made = Texture::FromBitmap(bits, TextureSettings{FilterMode::Point, WrapMode::Clamp});
        EXPECT_TRUE(made.ok()) << made.error();
        return std::make_shared<Texture>(std::move(*made));
    }

    Canvas* canvas = nullptr;
};

struct HardText {
    const char* what;
    std::string text;
    bool ink; ///< something must show
};

TEST_F(CanvasRenderTest, HardTextsDrawWithoutFailing) {
    std::string longText;
    for (int i = 0; i < 20000; ++i)
        longText += "Lorem ipsum \xE2\x82\xAC ";
    const HardText cases[] = {
        {"empty", "", false},
        {"plain", "Ready", true},
        {"emoji (no glyph: a box)", "\xF0\x9F\x98\x80\xF0\x9F\x8F\x81", true},
        {"CJK (no glyph: boxes)", "\xE6\xBC\xA2\xE5\xAD\x97", true},
        {"combining acute on e", "e\xCC\x81\xCC\x81\xCC\x81", true},
        {"only combining marks", "\xCC\x81\xCC\x88", true},
        {"invalid bytes", "\xFF\xFE\xC0\xAF\xED\xA0\x80\xE2\x82", true},
        {"only newlines and tabs", "\n\n\t\n", false},
        {"only a zero-width space", "\xE2\x80\x8B", false},
        {"240 000 characters, wrapped and cut to the box", longText, true},
        {"one 40 000-character line", std::string(40000, 'W'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Text& t = PlaceGraphic<Text>(canvas->transform(), "Text", 96, 96, 1728, 888);
        t.text = c.text;
        t.fontSize = 64;
        t.fontStyle = FontStyle::Bold;
        t.outlineWidth = 4;
        t.outlineColor = Color::red;
        t.shear = -10;
        const Bitmap frame = Render();
        const int ink = Ink(frame, 0, 0, 1920, 1080, 1); // white glyphs have green; the red outline has not
        if (c.ink)
            EXPECT_GT(ink, 0);
        else
            EXPECT_EQ(ink, 0);
        Object::DestroyImmediate(&t.gameObject());
    }
    EXPECT_LE(GlyphAtlas::Instance().pageCount(), 2);
}

TEST_F(CanvasRenderTest, TextAndImagesShareBatches) {
    // A menu of 60 tiles: a code-drawn panel, a picture from one sprite texture, a title and a counter each.
    auto texture = SolidTexture(64, {40, 60, 200, 255}, {200, 200, 255, 255}, 0);
    auto picture = Sprite::Create("512x256", texture);
    for (int i = 0; i < 60; ++i) {
        const float x = 40 + float(i % 10) * 184, y = 40 + float(i / 10) * 170;
        Panel& panel = PlaceGraphic<Panel>(canvas->transform(), "Tile" + std::to_string(i), x, y, 168, 150);
        panel.chamfer = 16;
        Image& image = PlaceGraphic(panel.transform(), "Picture", 8, 8, 152, 80);
        image.sprite = picture;
        Text& title = PlaceGraphic<Text>(panel.transform(), "Title", 8, 92, 152, 30);
        title.text = "Map " + std::to_string(i + 1);
        title.fontSize = 26;
        title.fontStyle = FontStyle::Bold;
        Text& count = PlaceGraphic<Text>(image.transform(), "Count", 100, 4, 48, 30);
        count.text = std::to_string(i % 4);
        count.fontSize = 28;
        count.shadowColor = Color(0, 0, 0, 0.45f);
    }
    Render();
    const UIFrameStats stats = UIRenderer::lastFrameStats();
    EXPECT_EQ(stats.graphics, 240);
    // Drawn in tree order this would switch between the picture and the glyph atlas 120 times.
    EXPECT_LE(stats.drawCalls, 4);
}

TEST_F(CanvasRenderTest, OverlappingGraphicsKeepTheirOrder) {
    // White text under a red plain rectangle that covers its right part ...
    Text& under = PlaceGraphic<Text>(canvas->transform(), "Under", 100, 100, 800, 300);
    under.text = "HHHHHH";
    under.fontSize = 200;
    under.fontStyle = FontStyle::Bold;
    Image& cover = PlaceGraphic(canvas->transform(), "Cover", 500, 100, 500, 300);
    cover.color = Color::red;
    // ... and green text over a textured picture.
    auto texture = SolidTexture(8, {0, 0, 255, 255}, {0, 0, 255, 255}, 0);
    Image& picture = PlaceGraphic(canvas->transform(), "Picture", 100, 500, 800, 300);
    picture.sprite = Sprite::Create("blue", texture);
    Text& over = PlaceGraphic<Text>(canvas->transform(), "Over", 100, 500, 800, 300);
    over.text = "HHHHHH";
    over.fontSize = 200;
    over.color = Color::green;

    const Bitmap frame = Render();
    EXPECT_GT(Ink(frame, 100, 100, 380, 300, 1), 100); // the text left of the cover shows
    EXPECT_EQ(Ink(frame, 510, 110, 480, 280, 1), 0);   // nothing of it shows through the cover
    EXPECT_GT(Ink(frame, 510, 110, 480, 280, 0), 1000);
    EXPECT_GT(Ink(frame, 100, 500, 800, 300, 1), 100); // green letters on the picture
    EXPECT_GT(Ink(frame, 100, 500, 800, 300, 2), 1000);
}

struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    bool painted[4]; ///< quadrants: top-left, top-right, bottom-left, bottom-right
};

TEST_F(CanvasRenderTest, FillsSlicesAndGroupAlphaReachThePixels) {
    const FillCase cases[] = {
        {"horizontal half from the left",
         Image::FillMethod::Horizontal,
         Image::OriginLeft,
         true,
         0.5f,
         {true, false, true, false}},
        {"horizontal half from the right",
         Image::FillMethod::Horizontal,
         Image::OriginRight,
         true,
         0.5f,
         {false, true, false, true}},
        {"vertical half from the bottom",
         Image::FillMethod::Vertical,
         Image::OriginBottom,
         true,
         0.5f,
         {false, false, true, true}},
        {"radial quarter from the top, clockwise",
         Image::FillMethod::Radial360,
         int(Image::Origin360::Top),
         true,
         0.25f,
         {false, true, false, false}},
        {"radial quarter from the top, counter-clockwise",
         Image::FillMethod::Radial360,
         int(Image::Origin360::Top),
         false,
         0.25f,
         {true, false, false, false}},
        {"radial three quarters from the bottom",
         Image::FillMethod::Radial360,
         int(Image::Origin360::Bottom),
         true,
         0.75f,
         {true, true, true, false}},
        {"nothing", Image::FillMethod::Radial360, 0, true, 0, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image& image = PlaceGraphic(canvas->transform(), "Fill", 600, 240, 600, 600);
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        const Bitmap frame = Render();
        const float px[4] = {750, 1050, 750, 1050}, py[4] = {390, 390, 690, 690};
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(At(frame, px[q], py[q]).r > 200, c.painted[q]) << "quadrant " << q;
        Object::DestroyImmediate(&image.gameObject());
    }

    // A 9-slice keeps its 24-texel red border 24 units wide (16 px at 2/3) on a 600 x 300 box.
    auto framed = SolidTexture(64, {255, 0, 0, 255}, {0, 255, 0, 255}, 24);
    Image& sliced = PlaceGraphic(canvas->transform(), "Sliced", 300, 300, 600, 300);
    sliced.sprite = Sprite::Create("frame", framed, {}, Vector4(24, 24, 24, 24));
    sliced.type = Image::Type::Sliced;
    // Half alpha through a group, on a second box.
    Image& faded = PlaceGraphic(canvas->transform(), "Faded", 1200, 300, 300, 300);
    faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    const Bitmap frame = Render();
    EXPECT_EQ(At(frame, 312, 450), (Rgba8{255, 0, 0, 255})); // inside the left border
    EXPECT_EQ(At(frame, 340, 450), (Rgba8{0, 255, 0, 255})); // past it: the stretched middle
    EXPECT_EQ(At(frame, 600, 312), (Rgba8{255, 0, 0, 255})); // top border
    EXPECT_NEAR(At(frame, 1350, 450).r, 128, 2);
}

} // namespace
