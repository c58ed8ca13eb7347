// The sandbox drawn on an offscreen 1280 x 720 window and judged by pixel statistics (never a golden
// image): the dark background dominates, the main action is in the accent, titles show text, and only the
// focused tile wears the cyan ring.
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRenderer.h"
#include "tests/game/scenes/SandboxFixture.h"
#include "tests/platform/render/PixelStats.h"

#include <memory>

namespace sandboxtest {
namespace {

using zarn::test::Region;

class SandboxRenderTest : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        platform::WindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.vsync = platform::VsyncMode::Off;
        settings.videoDriver = "offscreen";
        auto made = platform::Window::Create(settings);
        ASSERT_TRUE(made.ok()) << made.error();
        window = std::move(*made);
        platform::MainLoop::render = [] {
            platform::GlDevice& gl = platform::Renderer::Device();
            gl.BindDefaultFramebuffer();
            gl.Clear(0.027f, 0.043f, 0.094f, 1.0f);
            ASSERT_TRUE(
                platform::UIRenderer::RenderCanvases(platform::Screen::width, platform::Screen::height).ok());
        };
    }
    void TearDown() override {
        SandboxFixture::TearDown();
        platform::UIRenderer::ReleaseGpuResources();
        window.reset();
    }

    /// The sandbox after its start frames, as the screen shows it.
    platform::Bitmap Shot(const std::string& name) {
        Open(name);
        Frames(40); // the screen slid in, its tiles faded in one after another, the highlight eased in
        return window->ReadBackBuffer();
    }
    /// Sheet units to the screen's pixels (top-left origin).
    static Region At(float x, float y, float w, float h) {
        return {int(x * 2 / 3), int(y * 2 / 3), int(w * 2 / 3), int(h * 2 / 3)};
    }
    static double Fraction(const platform::Bitmap& image, Region r, bool (*test)(platform::Rgba8)) {
        int hits = 0, total = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x, ++total)
                hits += test(image.At(x, y)) ? 1 : 0;
        return total ? double(hits) / total : 0;
    }
    static bool Dark(platform::Rgba8 p) { return p.r < 50 && p.g < 60 && p.b < 90 && p.b >= p.r; }
    static bool Bright(platform::Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    static bool Cyan(platform::Rgba8 p) { return zarn::test::Near(p, Palette::focus, 60); }
    static bool Accent(platform::Rgba8 p) { return p.r > 220 && p.g > 60 && p.g < 150 && p.b < 80; }

    std::unique_ptr<platform::Window> window;
};

TEST_F(SandboxRenderTest, TheMapsScreenLooksLikeTheSheet) {
    const platform::Bitmap shot = Shot("ui/maps");
    ASSERT_EQ(shot.width(), 1280);
    EXPECT_GT(Fraction(shot, At(0, 1010, 1920, 70), Dark), 0.8) << "the background below the grid";
    EXPECT_GT(Fraction(shot, At(0, 0, 1920, 1080), Dark), 0.5) << "the background is the dominant colour";
    EXPECT_GT(Fraction(shot, At(184, 70, 300, 76), Bright), 0.08) << "the title's letters";
    EXPECT_LT(Fraction(shot, At(184, 70, 300, 76), Bright), 0.6);
    // Map 1 has the focus: its ring stands outside its left edge; Map 5 has none.
    EXPECT_GT(Fraction(shot, At(128, 200, 32, 200), Cyan), 0.05);
    EXPECT_LT(Fraction(shot, At(672, 490, 32, 200), Cyan), 0.005);
}

TEST_F(SandboxRenderTest, TheMainActionIsInTheAccent) {
    const platform::Bitmap shot = Shot("ui");
    EXPECT_GT(Fraction(shot, At(300, 440, 480, 100), Accent), 0.5) << "Campaign's face";
    EXPECT_LT(Fraction(shot, At(300, 610, 480, 90), Accent), 0.02) << "Free ride is a secondary button";
    EXPECT_GT(Fraction(shot, At(220, 450, 300, 90), Bright), 0.05) << "its label";
}

} // namespace
} // namespace sandboxtest
