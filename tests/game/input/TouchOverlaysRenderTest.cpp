// The touch layouts' graphics drawn on an offscreen 1920 x 1080 window and judged by pixel statistics:
// the arrows and pedals stand in their zones, the wheel turns the way the car steers, the pad shows where
// the thumb landed with the brake mark below it, and the middle of the road stays clear.
// With ZARN_TOUCH_SHOTS=DIR the frames are also written there as PNGs, to look at.
#include "game/input/TouchControl.h"
#include "game/input/TouchOverlays.h"
#include "game/ui/look/Palette.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/Core.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderer.h"
#include "tests/platform/render/PixelStats.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using platform::Input;
using platform::TouchPhase;
using zarn::test::Region;
using C = Preference::Control;

// Draws real frames through the GL renderer, so the checks read pixels and not the state of the
// scene.
class TouchOverlaysRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        Input::Reset();
        platform::WindowSettings settings;
        settings.width = 1920;
        settings.height = 1080;
        settings.vsync = platform::VsyncMode::Off;
        settings.videoDriver = "offscreen";
        auto made = platform::Window::Create(settings);
        // A failed window ends SetUp here and the test body is skipped. TearDown still runs, with
        // `window` and `control` null.
        ASSERT_TRUE(made.ok()) << made.error();
        window = std::move(*made);
        platform::GameObject& canvas = platform::GameObject::Create<platform::RectTransform>("Hud");
        canvas.AddComponent<platform::Canvas>();
        canvas.AddComponent<platform::CanvasScaler>().matchWidthOrHeight = 1;
        platform::GameObject& sheet =
            platform::GameObject::Create<platform::RectTransform>("InGame", &canvas.transform());
        auto& rect = static_cast<platform::RectTransform&>(sheet.transform());
        // With both anchors at the centre the size delta is the sheet's actual size, so it fills
        // the window with one canvas unit to a pixel. That lets the overlays' rectangles serve as
        // pixel regions.
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({1920, 1080});
        inGame = &sheet.transform();
    }
    // The order matters: the scheme goes before the scene its graphics belong to, and the
    // renderer's GPU resources go while the window's GL context still exists.
    void TearDown() override {
        control.reset();
        platform::MainLoop::Reset();
        Input::Reset();
        platform::UIRenderer::ReleaseGpuResources();
        window.reset();
        platform::Screen::Reset();
    }

    /// One frame of `events` for the scheme, then the screen as drawn.
    platform::Bitmap Frame(const std::string& name, const std::function<void()>& events = {}) {
        Input::BeginFrame();
        if (events) events();
        Input::EndFrame(1.0f / 60);
        control->Update();
        platform::GlDevice& gl = platform::Renderer::Device();
        gl.BindDefaultFramebuffer();
        // 0.2 x 255 = 51, which lies within the 46 to 57 that Road accepts.
        gl.Clear(0.2f, 0.2f, 0.2f, 1.0f); // a grey road
        // EXPECT and not ASSERT, which can only be used in a function returning void.
        EXPECT_TRUE(
            platform::UIRenderer::RenderCanvases(platform::Screen::width, platform::Screen::height).ok());
        platform::Bitmap shot = window->ReadBackBuffer();
        // The result of the save is dropped, so a picture that cannot be written does not fail the
        // test.
        if (const char* dir = std::getenv("ZARN_TOUCH_SHOTS"))
            (void)shot.SavePng(std::string(dir) + "/" + name + ".png");
        return shot;
    }

    // Share of the region's pixels that pass `test`. `r` counts from the top left and must lie
    // inside the image. An empty region gives 0, which would satisfy a "less than" check without
    // looking at a pixel.
    static double Fraction(const platform::Bitmap& image, Region r, bool (*test)(platform::Rgba8)) {
        int hits = 0, total = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x, ++total)
                hits += test(image.At(x, y)) ? 1 : 0;
        return total ? double(hits) / total : 0;
    }
    static Region Of(LookRect r) { return {int(r.x), int(r.y), int(r.w), int(r.h)}; }
    /// A square of `half` pixels either side of a point (top-left origin).
    static Region Around(int x, int y, int half) { return {x - half, y - half, 2 * half, 2 * half}; }
    // The three channels must be exactly equal, so even a faint coloured tint over the road stops
    // a pixel from counting.
    static bool Road(platform::Rgba8 p) { return p.r == p.g && p.g == p.b && p.r > 45 && p.r < 58; }
    static bool Bright(platform::Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    // Accent and Bright cannot both hold for a pixel: one needs blue under 90, the other over 200.
    static bool Accent(platform::Rgba8 p) { return p.r > 200 && p.g > 60 && p.g < 160 && p.b < 90; }
    static bool Blue(platform::Rgba8 p) { return p.b > p.r + 40 && p.b > 90; }

    std::unique_ptr<platform::Window> window;
    platform::Transform* inGame = nullptr;
    std::unique_ptr<TouchControl> control;
};

TEST_F(TouchOverlaysRenderTest, ArrowsAndPedalsStandInTheirZones_TheRoadStaysClear) {
    control = std::make_unique<TouchControl>(C::Arrows, inGame, [] {});
    const platform::Bitmap shot = Frame("arrows");
    ASSERT_EQ(shot.width(), 1920);
    for (LookRect arrow : {TouchOverlays::leftArrow, TouchOverlays::rightArrow}) {
        EXPECT_GT(Fraction(shot, Of(arrow), Bright), 0.03) << "the chevron at x " << arrow.x;
        EXPECT_LT(Fraction(shot, Of(arrow), Road), 0.05) << "the box covers the zone at x " << arrow.x;
    }
    EXPECT_GT(Fraction(shot, Of(TouchOverlays::brakePedal), Blue), 0.2) << "the brake pedal";
    EXPECT_GT(Fraction(shot, Of(TouchOverlays::gasPedal), Accent), 0.2) << "the gas pedal in the accent";
    EXPECT_LT(Fraction(shot, Of(TouchOverlays::brakePedal), Accent), 0.01);
    EXPECT_GT(Fraction(shot, {600, 0, 700, 1080}, Road), 0.99) << "nothing between the arrows and the pedals";
    // Regions count y from the top, so these are rows 0 to 639.
    EXPECT_GT(Fraction(shot, {0, 0, 1920, 640}, Road), 0.99) << "the upper part is the HUD's";
}

TEST_F(TouchOverlaysRenderTest, TheWheelShowsUnderTheFingerAndTurnsWithTheSteering) {
    control = std::make_unique<TouchControl>(C::Wheel, inGame, [] {});
    const platform::Bitmap none = Frame("wheel-none");
    EXPECT_GT(Fraction(none, Around(600, 580, 160), Road), 0.99) << "no wheel without a finger";
    EXPECT_GT(Fraction(none, Of(TouchOverlays::gasPedal), Accent), 0.2) << "the pedals are always there";

    // A finger at (600, 500) pixels from the bottom: (600, 580) from the top.
    const platform::Bitmap straight = Frame("wheel-straight", [] {
        Input::InjectTouch(1, {600, 500}, TouchPhase::Began);
    });
    EXPECT_GT(Fraction(straight, Around(600, 580, 168), Bright), 0.1) << "the rim";
    // The mark's centre is 580 - 447 = 133 pixels above the hub, the radius it keeps when the
    // wheel turns.
    EXPECT_GT(Fraction(straight, Around(600, 447, 10), Accent), 0.5) << "the top mark, straight up";

    // The hub stays at (600, 580) although the finger moves to x 520. Turned by 67.5 degrees, the
    // mark at radius 133 comes to x = 600 - 133 x sin 67.5 = 477 and y = 580 - 133 x cos 67.5 =
    // 529.
    const platform::Bitmap left = Frame("wheel-left", [] {
        Input::InjectTouch(1, {600 - 1920.0f / 24, 500}, TouchPhase::Moved);
    });
    EXPECT_LT(Fraction(left, Around(600, 447, 10), Accent), 0.05) << "the mark has left the top";
    // Half left lock: 67.5 degrees anticlockwise, the mark up and to the left of the hub.
    EXPECT_GT(Fraction(left, Around(477, 529, 10), Accent), 0.5);
    // The mirrored place, 600 + 123 = 723, is where the mark would be if the turn had the wrong
    // sign.
    EXPECT_LT(Fraction(left, Around(723, 529, 10), Accent), 0.05) << "not the other way";
}

TEST_F(TouchOverlaysRenderTest, ThePadShowsWhereTheThumbLanded_WithTheBrakeMarkBelow) {
    control = std::make_unique<TouchControl>(C::Recommend, inGame, [] {});
    EXPECT_GT(Fraction(Frame("pad-none"), {960, 0, 960, 1080}, Road), 0.99)
        << "hidden until a thumb holds it";
    // y 540 is the middle of the 1080 rows, so it is the same counted from the top or from the
    // bottom.
    const platform::Bitmap held = Frame("pad", [] { Input::InjectTouch(1, {1500, 540}, TouchPhase::Began); });
    EXPECT_GT(Fraction(held, Around(1500, 540, 104), Accent), 0.1) << "the ring and its chevron";
    // The region starts 152 pixels below the landing point, beyond the 108 pixels of drag after
    // which the pad brakes.
    EXPECT_GT(Fraction(held, {1500 - 68, 540 + 152, 136, 72}, Bright), 0.04) << "the brake mark's chevron";
    // The steering half ends at 960. The region runs on to 1200, still 196 pixels short of the
    // square checked round the pad.
    EXPECT_GT(Fraction(held, {0, 0, 1200, 1080}, Road), 0.99) << "nothing over the steering half";
}

} // namespace
