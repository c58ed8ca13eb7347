// Frames whose picture is the one on screen are neither drawn nor swapped: a still canvas draws once, then
// skips with no draw calls; every kind of change draws again; cameras that cannot tell their view, unknown
// passes, owed redraws and screenshots always draw, a camera that tells its view only when it changes; a
// screenshot after skipped frames shows the picture.
#include "OffscreenUIFixture.h"
#include "platform/app/FramePresenter.h"
#include "platform/app/Window.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <vector>

using namespace uitest;

namespace {

class PresentTest : public OffscreenUITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ASSERT_TRUE(window && failure.empty()) << failure;
        Screen::width = window->drawableWidth();
        Screen::height = window->drawableHeight();
        // A fresh batch per test: nothing submitted yet.
        UIRenderer::ReleaseGpuResources();
        presenter = std::make_unique<FramePresenter>(*window, passes);
        MainLoop::pollEvents = [] { window->PollEvents(); };
        MainLoop::render = [this] { presenter->Render(screenshotDue); };
        MainLoop::present = [this] {
            presenter->Present([this] {
                if (screenshotDue) shot = window->ReadBackBuffer();
            });
        };
        canvas = &MakeCanvas();
        box = &PlaceGraphic<Image>(canvas->transform(), "Box", 100, 100, 600, 300);
        box->color = Color(1, 0, 0, 1);
        label = &PlaceGraphic<Text>(canvas->transform(), "Label", 100, 500, 800, 100);
        label->text = "Still";
    }
    void TearDown() override {
        UITest::TearDown();
        presenter.reset();
        passes.clear();
    }

    /// Runs frames until the warm-up is over and the picture is still: the last of them is skipped.
    void Settle() {
        for (int i = 0; i < FramePresenter::warmUpFrames + 2; ++i)
            Frame();
        ASSERT_FALSE(presenter->lastFramePresented());
    }
    /// One frame; whether it was drawn and swapped, checked against the device's draw calls.
    bool Presented() {
        Frame();
        const int draws = Renderer::LastFrameStats().drawCalls;
        EXPECT_EQ(presenter->lastFramePresented(), draws > 0) << draws << " draw calls";
        return presenter->lastFramePresented();
    }

    std::vector<RenderPass> passes;
    std::unique_ptr<FramePresenter> presenter;
    Canvas* canvas = nullptr;
    Image* box = nullptr;
    Text* label = nullptr;
    bool screenshotDue = false;
    Bitmap shot;
};

TEST_F(PresentTest, AStillCanvasDrawsItsFirstFramesThenSkipsWithoutDrawCalls) {
    for (int i = 0; i < FramePresenter::warmUpFrames; ++i)
        EXPECT_TRUE(Presented()) << "warm-up frame " << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Presented()) << "still frame " << i;
    EXPECT_EQ(presenter->framesSkipped(), 5);
    EXPECT_EQ(UIRenderer::lastFrameStats().drawCalls, 0);
    presenter->skipUnchangedFrames = false;
    EXPECT_TRUE(Presented());
}

TEST_F(PresentTest, EveryChangeToThePictureDrawsOnceThenSkipsAgain) {
    auto made = Texture::Create(4, 4, TextureFormat::Rgba8, nullptr);
    ASSERT_TRUE(made) << made.error();
    auto texture = std::make_shared<Texture>(std::move(made).value());
    const std::vector<std::uint8_t> texels(4 * 4 * 4, 200);
    texture->Update(0, 0, 4, 4, texels.data());
    Image& picture = PlaceGraphic<Image>(canvas->transform(), "Picture", 800, 100, 200, 200);
    picture.sprite = Sprite::Create("picture", texture);
    Image& hidden = PlaceGraphic<Image>(canvas->transform(), "Hidden", 1200, 100, 100, 100);
    hidden.gameObject().SetActive(false);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"colour", [&] { box->color = Color(0, 1, 0, 1); }},
        {"alpha", [&] { box->color.a = 0.5f; }},
        {"text", [&] { label->text = "Moved"; }},
        {"position", [&] { box->rectTransform().SetAnchoredPosition(Vector2(120, -100)); }},
        {"texture upload", [&] { texture->Update(1, 1, 1, 1, texels.data() + 16); }},
        {"activating an object", [&] { hidden.gameObject().SetActive(true); }},
        {"deactivating an object", [&] { hidden.gameObject().SetActive(false); }},
        {"screen size", [&] { window->SetSize(1024, 600); }},
    };
    Settle();
    for (const Change& change : changes) {
        change.apply();
        EXPECT_TRUE(Presented()) << change.what;
        EXPECT_FALSE(Presented()) << change.what << ", the frame after";
    }
    window->SetSize(1280, 720);
}

TEST_F(PresentTest, CamerasPassesAndOwedRedrawsDrawEveryFrame) {
    Settle();
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window->sdlWindow());
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    EXPECT_TRUE(Presented()) << "an exposed window owes a redraw";
    EXPECT_FALSE(Presented());

    GameObject& eye = GameObject::Create("Camera");
    eye.AddComponent<Camera>();
    EXPECT_TRUE(Presented());
    EXPECT_TRUE(Presented()) << "a 3D camera draws every frame";
    eye.SetActive(false);
    EXPECT_TRUE(Presented()); // the camera's last picture is replaced by the canvases alone
    EXPECT_FALSE(Presented());

    int drawn = 0;
    bool still = true;
    passes.push_back({[&] { ++drawn; }, [&] { return still; }});
    EXPECT_TRUE(Presented()) << "a new pass has not drawn yet";
    EXPECT_FALSE(Presented()) << "a pass that says it is unchanged";
    still = false;
    EXPECT_TRUE(Presented());
    EXPECT_EQ(drawn, 2);
    passes.push_back({[] {}, {}});
    EXPECT_TRUE(Presented()) << "a pass that cannot tell";
    EXPECT_TRUE(Presented());
}

TEST_F(PresentTest, ACameraThatTellsItsViewDrawsOnlyWhenTheViewChanges) {
    Settle();
    std::uint64_t view = 7;
    GameObject& eye = GameObject::Create("Stage camera");
    eye.AddComponent<Camera>().viewSignature = [&] { return view; };
    EXPECT_TRUE(Presented()) << "a new camera has not drawn yet";
    EXPECT_FALSE(Presented()) << "its view is the one on screen";
    EXPECT_FALSE(Presented());
    view = 8;
    EXPECT_TRUE(Presented()) << "its view changed";
    EXPECT_FALSE(Presented());
    label->text = "Moved on";
    EXPECT_TRUE(Presented()) << "the canvases changed over a still view";
    EXPECT_FALSE(Presented());

    GameObject& other = GameObject::Create("Camera that cannot tell");
    other.AddComponent<Camera>();
    EXPECT_TRUE(Presented());
    EXPECT_TRUE(Presented()) << "one camera that cannot tell draws every frame";
    other.SetActive(false);
    EXPECT_TRUE(Presented()) << "its last picture must go";
    EXPECT_FALSE(Presented());
    eye.SetActive(false);
    EXPECT_TRUE(Presented()) << "so must the told camera's";
    EXPECT_FALSE(Presented());
}

TEST_F(PresentTest, AScreenshotAfterSkippedFramesShowsThePicture) {
    Settle();
    Settle();
    screenshotDue = true;
    EXPECT_TRUE(Presented());
    ASSERT_EQ(shot.width(), 1280);
    // The red box covers look-sheet (100,100)-(700,400): 400 x 200 pixels at 720p.
    int red = 0, other = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const Rgba8 p = shot.At(x, y);
            (p.r > 200 && p.g < 50 && p.b < 50 ? red : other) += 1;
        }
    EXPECT_NEAR(red, 400 * 200, 400 * 4);
    EXPECT_EQ(red + other, 1280 * 720);
}

} // namespace
