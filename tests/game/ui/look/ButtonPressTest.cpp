// A button pressed onto its lip, drawn at one pixel per unit on an offscreen window: the face comes down by
// the press while the lip's lower edge (and the cut corner along it) stays, so the 8-unit lip shows 4 at
// the bottom of a full press.
#include "game/ui/look/FramedImage.h"
#include "game/ui/look/Look.h"
#include "game/ui/look/Palette.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderer.h"
#include "tests/platform/render/PixelStats.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Style = LookSprites::ButtonStyle;

constexpr LookRect box{100, 100, 240, 112};

class ButtonPressTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainLoop::Reset();
        platform::WindowSettings settings;
        settings.width = 480;
        settings.height = 320;
        settings.vsync = platform::VsyncMode::Off;
        settings.videoDriver = "offscreen";
        auto made = platform::Window::Create(settings);
        ASSERT_TRUE(made.ok()) << made.error();
        window = std::move(*made);
        platform::GameObject& canvas = platform::GameObject::Create<platform::RectTransform>("Canvas");
        canvas.AddComponent<platform::Canvas>();
        root = &canvas.transform();
    }
    void TearDown() override {
        platform::MainLoop::Reset();
        platform::UIRenderer::ReleaseGpuResources();
        window.reset();
        platform::Screen::Reset();
    }

    /// The button's face pressed `depth` units as a press leaves it (the rect down, the face sunk), drawn
    /// on white: the shadow greys, the face and the lip keep their hues.
    platform::Bitmap Shot(Look::ButtonParts& button, float depth) {
        auto& rect = static_cast<platform::RectTransform&>(button.object->transform());
        rect.SetAnchoredPosition({box.x + box.w / 2, -(box.y + box.h / 2) - depth});
        button.face->press = depth;
        platform::GlDevice& gl = platform::Renderer::Device();
        gl.BindDefaultFramebuffer();
        gl.Clear(1, 1, 1, 1);
        EXPECT_TRUE(platform::UIRenderer::RenderCanvases(480, 320).ok());
        return window->ReadBackBuffer();
    }

    std::unique_ptr<platform::Window> window;
    platform::Transform* root = nullptr;
};

/// Something of the button (face or lip) rather than the white page or the grey shadow.
bool OfTheButton(platform::Rgba8 p) {
    return std::abs(p.r - p.b) > 24 || std::abs(p.g - p.b) > 24;
}

struct Column {
    int top = -1, bottom = -1, lipRows = 0;
};

/// Down the column at `x`: the first and last rows of the button and the rows in the lip's colour.
Column Scan(const platform::Bitmap& shot, int x, platform::Rgba8 lip) {
    Column c;
    for (int y = 60; y < 260; ++y) {
        const platform::Rgba8 p = shot.At(x, y);
        if (!OfTheButton(p)) continue;
        if (c.top < 0) c.top = y;
        c.bottom = y;
        c.lipRows += zarn::test::Near(p, lip, 10) ? 1 : 0;
    }
    return c;
}

TEST_F(ButtonPressTest, APressSinksTheFaceOntoItsLipAndLeavesTheLipsLowerEdge) {
    const struct {
        Style style;
        platform::Rgba8 lip;
    } styles[] = {{Style::Primary, Palette::accentLip},
                  {Style::Secondary, Palette::secondaryLip},
                  {Style::Locked, Palette::lockedLip}};
    for (const auto& s : styles) {
        Look::ButtonParts button = Look::Button(*root, box, "", s.style, {});
        const platform::Bitmap rest = Shot(button, 0);
        const int middle = int(box.x + box.w / 2);
        const int corner = int(box.x + box.w - 18); // the cut corner ends 2 rows above the bottom here
        const Column restMiddle = Scan(rest, middle, s.lip), restCorner = Scan(rest, corner, s.lip);
        EXPECT_EQ(restMiddle.top, int(box.y)) << int(s.style);
        EXPECT_EQ(restMiddle.bottom, int(box.y + box.h) - 1) << int(s.style);
        EXPECT_EQ(restMiddle.lipRows, 8) << int(s.style) << ": the lip at rest";
        for (int depth : {2, 4}) {
            const platform::Bitmap pressed = Shot(button, float(depth));
            const Column m = Scan(pressed, middle, s.lip), c = Scan(pressed, corner, s.lip);
            EXPECT_EQ(m.top, restMiddle.top + depth) << int(s.style) << " at " << depth << ": the face goes down";
            EXPECT_EQ(m.bottom, restMiddle.bottom) << int(s.style) << " at " << depth << ": the lip's edge stays";
            EXPECT_EQ(m.lipRows, 8 - depth) << int(s.style) << " at " << depth;
            EXPECT_EQ(c.bottom, restCorner.bottom) << int(s.style) << " at " << depth << ": the cut corner stays";
            EXPECT_NEAR(c.lipRows, restCorner.lipRows - depth, 1) << int(s.style) << " at " << depth;
        }
        platform::Object::DestroyImmediate(button.object);
    }
}

TEST_F(ButtonPressTest, APressNeverSinksTheFaceBelowItsLip) {
    Look::ButtonParts button = Look::Button(*root, box, "", Style::Secondary, {});
    FramedImage* face = button.face;
    face->press = 12;
    EXPECT_EQ(face->Sink(), 8);
    face->press = -3;
    EXPECT_EQ(face->Sink(), 0);
    face->press = 4;
    face->lipCover.reset(); // a frame without a lip cover (tiles) is never drawn sunk
    EXPECT_EQ(face->Sink(), 0);
}

} // namespace
