// The race's HUD drawn on an offscreen 1280 x 720 window (its canvases over a plain grey, where nothing of
// the 3D scene can pass for a box) and judged by pixel statistics: with keys the mini map and the clock
// stand at the top and the damage and the speed at the bottom right; with a touch scheme everything is in
// the top row with the pause button and the lower half stays free for the thumbs.
// ZARN_RACE_SHOTS=<folder> keeps the pictures.
#include "game/persistence/Preference.h"
#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRenderer.h"
#include "tests/game/race/RaceFixture.h"
#include "tests/platform/render/PixelStats.h"

#include <cstdlib>
#include <memory>

namespace {

using zarn::test::Region;

class RaceHudRenderTest : public racetest::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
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
            gl.Clear(0.5f, 0.5f, 0.5f, 1.0f);
            ASSERT_TRUE(platform::UIRenderer::RenderCanvases(platform::Screen::width, platform::Screen::height).ok());
        };
    }
    void TearDown() override {
        RaceFixture::TearDown();
        platform::UIRenderer::ReleaseGpuResources();
        window.reset();
    }

    platform::Bitmap ShotOfRace(Preference::Control scheme, const char* name) {
        // Chosen once the race scene has loaded the profile (a first run picks the machine's scheme).
        Race(0, 0, 0, true, false, [scheme] { Preference::control = scheme; });
        UntilGo();
        Frames(80); // "Go" has gone, the car under way
        platform::Bitmap shot = window->ReadBackBuffer();
        if (const char* folder = std::getenv("ZARN_RACE_SHOTS"))
            (void)shot.SavePng(std::string(folder) + "/" + name + ".png");
        return shot;
    }
    /// Sheet units to the screen's pixels.
    static Region At(float x, float y, float w, float h) {
        return {int(x * 2 / 3), int(y * 2 / 3), int(w * 2 / 3), int(h * 2 / 3)};
    }
    /// How much of the region is the plain grey behind the HUD.
    static double Grey(const platform::Bitmap& shot, Region r) {
        return zarn::test::Coverage(shot, r, {128, 128, 128, 255}, 6);
    }

    std::unique_ptr<platform::Window> window;
};

TEST_F(RaceHudRenderTest, WithKeysTheMapAndClockAreAtTheTopAndTheSpeedAtTheBottomRight) {
    const platform::Bitmap shot = ShotOfRace(Preference::Control::Keyboard, "hud-keys");
    EXPECT_LT(Grey(shot, At(1408 + 24, 32 + 16, 432, 88)), 0.1) << "the clock's box";
    EXPECT_LT(Grey(shot, At(32 + 16, 32 + 16, 256, 256)), 0.1) << "the mini map";
    EXPECT_LT(Grey(shot, At(1560 + 16, 928 + 16, 296, 88)), 0.1) << "the speed's box";
    EXPECT_LT(Grey(shot, At(1424 + 12, 928 + 12, 96, 96)), 0.1) << "the damage box";
    EXPECT_GT(Grey(shot, At(720, 32, 480, 120)), 0.95) << "nothing at the top centre";
    EXPECT_GT(Grey(shot, At(400, 300, 1100, 550)), 0.99) << "the road stays clear";
}

TEST_F(RaceHudRenderTest, WithATouchSchemeTheTopRowHoldsEverythingAndThePauseButton) {
    const platform::Bitmap shot = ShotOfRace(Preference::Control::Simple, "hud-touch");
    EXPECT_LT(Grey(shot, At(720 + 24, 32 + 16, 432, 88)), 0.1) << "the clock at the top centre";
    EXPECT_LT(Grey(shot, At(160 + 16, 32 + 16, 256, 256)), 0.1) << "the mini map beside the pause button";
    EXPECT_LT(Grey(shot, At(32 + 16, 32 + 16, 72, 72)), 0.2) << "the pause button";
    EXPECT_LT(Grey(shot, At(1560 + 16, 32 + 16, 296, 88)), 0.1) << "the speed at the top right";
    EXPECT_GT(Grey(shot, At(0, 560, 1920, 520)), 0.97) << "the lower half is free for the thumbs";
}

} // namespace
