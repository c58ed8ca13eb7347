// The SDL window on the offscreen driver: sizes, the clear error without a driver, events it keeps for itself
// and those it hands on, and screenshots.
#include "platform/app/Window.h"

#include "platform/core/Screen.h"
#include "platform/os/Log.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

using namespace platform;
using ::testing::HasSubstr;

namespace {
// Naming the driver outright means no display is needed, and with vsync off a swap does not wait
// for a screen refresh.
WindowSettings Offscreen(int width = 320, int height = 200) {
    WindowSettings s;
    s.width = width;
    s.height = height;
    s.vsync = VsyncMode::Off;
    s.videoDriver = "offscreen";
    return s;
}

TEST(WindowTest, OpensAGlContextAndKeepsScreenInStepWithTheDrawable) {
    // Screen is static state shared by the tests of this process, so sizes left by an earlier
    // window are dropped first.
    Screen::Reset();
    {
        auto window = Window::Create(Offscreen(320, 200));
        ASSERT_TRUE(window) << window.error();
        // The first star opens the result and the second the pointer in it, so this is valid only
        // after the assertion above and while `window` lives.
        Window& w = **window;
        EXPECT_EQ(w.videoDriver(), "offscreen");
        EXPECT_EQ(w.drawableWidth(), 320);
        EXPECT_EQ(w.drawableHeight(), 200);
        EXPECT_EQ(Screen::width, 320);
        EXPECT_EQ(Screen::height, 200);
        ASSERT_TRUE(Renderer::HasDevice());
        const GlInfo& info = w.device().info();
        // The version is folded into two digits: 3.3 gives 33 and passes, 3.2 gives 32 and fails.
        // An ES context passes at any version.
        EXPECT_TRUE(info.es || (info.major * 10 + info.minor) >= 33) << info.version;
        EXPECT_EQ(w.device().defaultFramebufferWidth(), 320);

        w.SetSize(640, 360);
        // The new sizes are read only after a poll, so callers should not count on them straight
        // after SetSize.
        w.PollEvents();
        EXPECT_EQ(Screen::width, 640);
        EXPECT_EQ(Screen::height, 360);
        EXPECT_EQ(w.device().defaultFramebufferHeight(), 360);
    }
    // The inner block has destroyed the window by now, and the renderer's global device must have
    // gone with it, or later code would draw through a dead context.
    EXPECT_FALSE(Renderer::HasDevice());
}

TEST(WindowTest, SwapsKeepTheFramesInFlightWithinTheBound) {
    // The offscreen driver's swaps wait for nothing: unbounded, software GL queues frame after frame (and
    // their memory). By default an offscreen window lets one frame be drawn behind the program's back.
    const struct {
        // -1 asks for the default, which is one frame here. 0 and 2 are taken as they are, and 0
        // leaves no fence behind after a swap.
        int asked;    ///< WindowSettings::maxFramesInFlight
        int bound;    ///< what the window keeps to
        int inFlight; ///< fences left after several swaps
    } rows[] = {{-1, 1, 1}, {0, 0, 0}, {2, 2, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.asked);
        WindowSettings settings = Offscreen();
        settings.maxFramesInFlight = row.asked;
        auto window = Window::Create(settings);
        ASSERT_TRUE(window) << window.error();
        Window& w = **window;
        EXPECT_EQ(w.framesInFlightLimit(), row.bound);
        // Six swaps are more than the largest bound, 2, so a window that failed to wait would
        // overshoot it. The count is checked after each swap, because a brief overshoot would not
        // show in the final figure.
        for (int frame = 0; frame < 6; ++frame) {
            w.device().BindDefaultFramebuffer();
            w.device().Clear(float(frame) / 6, 0.5f, 0.25f, 1);
            w.SwapBuffers();
            EXPECT_LE(w.device().framesInFlight(), std::max(row.bound, 0));
        }
        EXPECT_EQ(w.device().framesInFlight(), row.inFlight);
    }
}

TEST(WindowTest, AMissingVideoDriverIsAClearErrorAndLeavesNothingHalfOpen) {
    // Quiet is a global switch, so it is turned off again before the first assertion, which could
    // leave the test early.
    Log::SetQuiet(true);
    WindowSettings impossible = Offscreen();
    impossible.videoDriver = "no-such-driver";
    auto failed = Window::Create(impossible);
    Log::SetQuiet(false);
    ASSERT_FALSE(failed);
    EXPECT_THAT(failed.error(), HasSubstr("video"));
    EXPECT_THAT(failed.error(), HasSubstr("headless"));
    EXPECT_FALSE(Renderer::HasDevice());

    // A second window opens in the same process, which shows that the failed attempt left nothing
    // that blocks a new start.
    auto window = Window::Create(Offscreen());
    EXPECT_TRUE(window) << window.error();
}

TEST(WindowTest, KeepsQuitFocusAndF11ForItselfAndHandsEveryOtherEventOn) {
    auto created = Window::Create(Offscreen());
    ASSERT_TRUE(created) << created.error();
    Window& w = **created;
    // Draining the queue first keeps start-up events out of the keys and the focus flag recorded
    // below.
    w.PollEvents(); // start-up events
    const Uint32 id = SDL_GetWindowID(w.sdlWindow());

    // SDL copies the event into its queue, so pushing the address of a local is fine. It returns 1
    // when the event was queued, 0 when a filter dropped it. The assertion inside the lambda
    // leaves only the lambda, so the test itself runs on after a failed push.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.windowID = id;
    f11.key.keysym.sym = SDLK_F11;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    push(f11);
    // The copy keeps the type and window id, so the two presses differ only in their key, and only
    // the key can explain why one is handed on and the other is not.
    SDL_Event space = f11;
    space.key.keysym.sym = SDLK_SPACE;
    space.key.keysym.scancode = SDL_SCANCODE_SPACE;
    push(space);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = id;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);

    std::vector<SDL_Keycode> keys;
    bool sawFocusLoss = false;
    w.PollEvents([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) keys.push_back(e.key.keysym.sym);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sawFocusLoss = true;
    });
    EXPECT_EQ(keys, std::vector<SDL_Keycode>{SDLK_SPACE}) << "F11 is the window's own key";
    EXPECT_TRUE(w.fullscreen());
    EXPECT_TRUE(Screen::fullScreen);
    EXPECT_FALSE(w.hasFocus());
    EXPECT_TRUE(sawFocusLoss) << "the input layer sees focus changes too";
    EXPECT_FALSE(w.quitRequested());

    // Quit is pushed after the first poll so that the flag can be seen false before it and true
    // after it. This poll has no callback: the window notes the request by itself.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    w.PollEvents();
    EXPECT_TRUE(w.quitRequested());
}

TEST(WindowTest, ScreenshotIsTheFramesPixelsUprightAndOpaque) {
    auto created = Window::Create(Offscreen(320, 200));
    ASSERT_TRUE(created) << created.error();
    Window& w = **created;
    auto batch = Batch2D::Create();
    ASSERT_TRUE(batch) << batch.error();

    w.device().BindDefaultFramebuffer();
    w.device().Clear(0, 0, 1, 0); // blue, with an alpha the screenshot must not keep
    batch->Begin(320, 200);
    batch->FillRect(0, 0, 40, 30, Rgba8{255, 0, 0, 255});
    batch->End();

    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("zarn-window-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    // The picture is taken before the swap, since OpenGL leaves the back buffer's contents
    // undefined once it has been swapped.
    ASSERT_TRUE(w.SaveScreenshot(path));
    w.SwapBuffers();

    auto shot = Bitmap::Load(path);
    ASSERT_TRUE(shot) << shot.error();
    EXPECT_EQ(shot->width(), 320);
    EXPECT_EQ(shot->height(), 200);
    // OpenGL counts rows from the bottom, so a picture saved without turning it over would have
    // the red in rows 170 to 199 and blue here.
    EXPECT_EQ(shot->At(5, 5), (Rgba8{255, 0, 0, 255})) << "red at the top-left";
    // The rectangle covers x 0 to 39 and y 0 to 29, so this is its last pixel and (40, 30) is just
    // outside. The pair catches an edge that is off by one.
    EXPECT_EQ(shot->At(39, 29), (Rgba8{255, 0, 0, 255}));
    // The clear wrote alpha 0 and the file must say 255, so this pixel also checks that the alpha
    // was made opaque.
    EXPECT_EQ(shot->At(40, 30), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(shot->At(319, 199), (Rgba8{0, 0, 255, 255}));

    // The parent folder does not exist, so writing must fail, and the error has to carry the path
    // for the user to find the cause.
    const std::string nowhere = (dir / "missing-folder" / "shot.png").string();
    Status failed = w.SaveScreenshot(nowhere);
    ASSERT_FALSE(failed);
    EXPECT_THAT(failed.error(), HasSubstr("missing-folder"));
    std::filesystem::remove_all(dir);
}

} // namespace
