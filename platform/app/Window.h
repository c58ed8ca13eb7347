// Window: the SDL window with its OpenGL context (3.3 core, or ES 3.0 where only that exists), events,
// fullscreen, vsync, the GL device and screenshots. Headless runs use SDL's offscreen driver (EGL).
#pragma once

#include "platform/core/Result.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

struct SDL_Window;
union SDL_Event;

namespace platform {

class Bitmap;
class GlDevice;

enum class GlApi {
    Auto,        ///< desktop 3.3 core, else ES 3.0
    DesktopCore, ///< only desktop 3.3 core
    Es,          ///< only ES 3.0 (tests of the shaders' ES subset)
};

enum class VsyncMode {
    Off,
    On,       ///< wait for the display's refresh
    Adaptive, ///< as On, but a late frame is shown at once instead of waiting a whole refresh
};

struct WindowSettings {
    std::string title = "Zarn";
    int width = 1280, height = 720; ///< window size in screen coordinates (pixels unless the display scales)
    bool fullscreen = false;        ///< borderless fullscreen on the current display
    bool resizable = true;
    /// Asked for; the window falls back Adaptive -> On -> Off as the driver allows (see Window::vsync()).
    VsyncMode vsync = VsyncMode::Adaptive;
    GlApi api = GlApi::Auto;
    /// SDL video driver to use ("offscreen" for headless runs, "x11", "wayland"); empty = SDL's choice, which
    /// honours SDL_VIDEODRIVER.
    std::string videoDriver;
    /// Frames GL may still be drawing after their swap (0: as many as the driver likes). Below 0: one on
    /// the offscreen driver, whose swaps never wait (software GL would queue frames, and their memory,
    /// without end), and no bound elsewhere.
    int maxFramesInFlight = -1;
};

/// One per process. Creating it initialises SDL's video and a GL context, registers the GlDevice with
/// Renderer, and keeps platform::Screen in step with the drawable size. Destroying it releases all of that;
/// GPU objects that outlive it are released without GL calls.
class Window {
public:
    /// A clear error (never a crash) when no display, driver or GL context can be had.
    static Result<std::unique_ptr<Window>> Create(const WindowSettings& settings = {});
    /// Why the last Create failed.
    enum class Failure {
        None,
        NoVideo,   ///< the video system could not start (no display server, no such video driver)
        NoContext, ///< no OpenGL 3.3 core or ES 3.0 context (or one of an older version than asked)
    };
    static Failure lastFailure();
    /// After a NoContext failure: the OpenGL the driver does offer when asked for nothing in particular
    /// ("OpenGL 2.1 Mesa 22.3.6 on llvmpipe"), or "" when it offers none at all.
    static const std::string& offeredGl();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Takes every pending SDL event. The window handles quit, close, resize, focus and F11 (fullscreen
    /// toggle) itself, then hands every event except its own F11 key presses to `handler` (the input layer).
    void PollEvents(const std::function<void(const SDL_Event&)>& handler = {});
    /// The user asked to quit (window closed, SDL quit event) since creation or ClearQuitRequest.
    bool quitRequested() const { return quit; }
    void ClearQuitRequest() { quit = false; }
    /// Whether the window has keyboard focus. Losing it does not pause anything; the game decides.
    bool hasFocus() const { return focused; }

    /// Shows the frame drawn into the back buffer and ends the frame's render statistics; waits while more
    /// frames than framesInFlightLimit() are still being drawn.
    void SwapBuffers();
    /// The bound SwapBuffers keeps (0: none).
    int framesInFlightLimit() const { return inFlightLimit; }
    /// Ends a frame that drew nothing and shows nothing new: the window keeps its last picture and the
    /// frame's render statistics end as SwapBuffers would end them.
    void EndFrameWithoutSwap();
    /// The window's contents were lost or changed shape (shown, exposed, restored, resized, fullscreen
    /// toggled) since the last call: the next frame must be drawn in full. Clears the flag. True at first.
    bool TakeRedrawOwed() { return std::exchange(redrawOwed, false); }
    /// Writes the back buffer as a PNG. Call after drawing the frame and before SwapBuffers (the back
    /// buffer's contents are undefined after a swap). The error names the file.
    Status SaveScreenshot(const std::string& path);
    /// The back buffer's pixels, top row first (same timing rule as SaveScreenshot).
    Bitmap ReadBackBuffer();

    Status SetFullscreen(bool fullscreen);
    void ToggleFullscreen();
    bool fullscreen() const { return isFullscreen; }
    /// Resizes the window (screen coordinates); the drawable follows.
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);

    /// Window size in screen coordinates (mouse events are in these).
    int width() const { return windowWidth; }
    int height() const { return windowHeight; }
    /// Drawable size in pixels (= Screen::width/height). Differs from width()/height() on scaled displays.
    int drawableWidth() const { return pixelWidth; }
    int drawableHeight() const { return pixelHeight; }
    /// Drawable pixels per screen coordinate, horizontally (multiply mouse coordinates by it).
    float pixelScale() const { return windowWidth > 0 ? float(pixelWidth) / float(windowWidth) : 1.0f; }

    /// What the swap interval turned out to be.
    VsyncMode vsync() const { return vsyncMode; }
    /// The video driver in use ("offscreen", "x11", ...).
    const std::string& videoDriver() const { return driver; }
    GlDevice& device() { return *gl; }
    SDL_Window* sdlWindow() const { return window; }

private:
    Window() = default;
    void UpdateSizes();

    SDL_Window* window = nullptr;
    void* context = nullptr; ///< SDL_GLContext
    std::unique_ptr<GlDevice> gl;
    std::string driver;
    VsyncMode vsyncMode = VsyncMode::Off;
    bool quit = false, focused = true, isFullscreen = false;
    bool redrawOwed = true;
    int inFlightLimit = 0;
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
};

} // namespace platform
