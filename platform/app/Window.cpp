// Window: SDL video start-up, the GL context attempts, events, fullscreen and screenshots.
#include "platform/app/Window.h"

#include "platform/core/Screen.h"
#include "platform/os/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <cassert>
#include <epoxy/gl.h>
#include <vector>

namespace platform {
namespace {
// Opens an SDL window with an OpenGL context, keeps its sizes and state in step with the system's
// events, and swaps or reads back its picture. Create tries the context attempts in order, then
// builds the GL device on the context that passed; the destructor takes these down in reverse.
// PollEvents feeds the quit, focus and redraw flags that the frame's later steps consult. The
// failure and the offered GL text live outside the object because a failed Create leaves no Window
// to ask.
bool windowAlive = false;
Window::Failure failure = Window::Failure::None;
std::string offered;

/// A context with none of our wishes (SDL's defaults: whatever the driver gives first), for the message
/// that says what the driver has: its version and renderer, or "" when it gives none.
std::string DescribeOfferedGl(Uint32 flags) {
    // Drops the attributes of the last failed attempt; otherwise this probe would ask for the same
    // context again.
    SDL_GL_ResetAttributes();
    SDL_Window* window = SDL_CreateWindow("Zarn", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                          (flags & ~(SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE)) |
                                              SDL_WINDOW_HIDDEN);
    if (!window) return "";
    std::string text;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        if (SDL_GL_MakeCurrent(window, context) == 0) {
            // glGetString needs a current context and may return null, so each string is checked
            // before use.
            const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            if (version) {
                // An ES version string already begins with "OpenGL ES", while a desktop one begins
                // with the bare number, so only desktop gets the prefix.
                text = std::string(epoxy_is_desktop_gl() ? "OpenGL " : "") + version;
                if (renderer) text += std::string(" on ") + renderer;
            }
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return text;
}

struct ContextAttempt {
    bool es;
    int major, minor;
    const char* label;
};

// The order is the preference: Auto takes desktop core when it can and falls back to ES. A named
// API gets one attempt and no fallback.
std::vector<ContextAttempt> AttemptsFor(GlApi api) {
    const ContextAttempt core{false, 3, 3, "OpenGL 3.3 core"};
    const ContextAttempt es{true, 3, 0, "OpenGL ES 3.0"};
    switch (api) {
    case GlApi::DesktopCore:
        return {core};
    case GlApi::Es:
        return {es};
    case GlApi::Auto:
        break;
    }
    return {core, es};
}

// Must run before SDL_CreateWindow, since SDL chooses the window's pixel format from these
// attributes. The reset keeps one attempt's values out of the next.
void SetContextAttributes(const ContextAttempt& attempt) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        attempt.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Steps down from adaptive to plain vsync to none and returns the mode that was accepted, which
// may differ from the wanted one: if the driver refuses -1 but takes 1, Adaptive ends as On. It
// needs a current context.
VsyncMode ApplyVsync(VsyncMode wanted) {
    if (wanted == VsyncMode::Adaptive && SDL_GL_SetSwapInterval(-1) == 0) return VsyncMode::Adaptive;
    if (wanted != VsyncMode::Off && SDL_GL_SetSwapInterval(1) == 0) return VsyncMode::On;
    SDL_GL_SetSwapInterval(0);
    return VsyncMode::Off;
}

const char* VsyncName(VsyncMode mode) {
    switch (mode) {
    case VsyncMode::Off:
        return "off";
    case VsyncMode::On:
        return "on";
    case VsyncMode::Adaptive:
        return "adaptive";
    }
    return "?";
}
} // namespace

Window::Failure Window::lastFailure() {
    return failure;
}

const std::string& Window::offeredGl() {
    return offered;
}

Result<std::unique_ptr<Window>> Window::Create(const WindowSettings& settings) {
    assert(!windowAlive && "one Window at a time");
    failure = Failure::None;
    offered.clear();
    assert(settings.width > 0 && settings.height > 0);
    // Override priority lets the setting win over an SDL_VIDEODRIVER environment variable; without
    // a setting, the reset lets that variable count again.
    if (!settings.videoDriver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, settings.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string message = std::string("cannot start the video system: ") + SDL_GetError() +
                              ". Without a display, run headless (--headless, or SDL_VIDEODRIVER=offscreen).";
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        failure = Failure::NoVideo;
        return Error{message};
    }

    std::unique_ptr<Window> self(new Window());
    self->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::string failures;
    // Each attempt makes its own window, because the pixel format is fixed when the window is
    // created. The reasons for failure pile up so that the final error names every attempt.
    for (const ContextAttempt& attempt : AttemptsFor(settings.api)) {
        SetContextAttributes(attempt);
        SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
        if (!window) {
            failures += std::string("; ") + attempt.label + ": window: " + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context && SDL_GL_MakeCurrent(window, context) == 0) {
            // A driver may hand out another kind or version than was asked for, so the context
            // itself is checked. Epoxy gives 3.3 as 33: the core attempt needs 3 * 10 + 3 = 33, so
            // 32 is turned down and 46 passes.
            const int version = epoxy_gl_version();
            const bool es = !epoxy_is_desktop_gl();
            if (es == attempt.es && version >= attempt.major * 10 + attempt.minor) {
                self->window = window;
                self->context = context;
                break;
            }
            failures += std::string("; ") + attempt.label + ": got version " + std::to_string(version / 10) +
                        "." + std::to_string(version % 10);
        } else {
            failures += std::string("; ") + attempt.label + ": " + SDL_GetError();
        }
        // The context exists here when it could not be made current or had the wrong version, and
        // is null when its creation failed.
        if (context) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    if (!self->window) {
        failure = Failure::NoContext;
        // Probes while the video system is still up, since it opens a window of its own.
        offered = DescribeOfferedGl(flags);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error{"cannot create an OpenGL context on the '" + self->driver + "' video driver" + failures};
    }

    windowAlive = true;
    self->vsyncMode = ApplyVsync(settings.vsync);
    // A negative setting leaves the choice to the driver: 1 for offscreen, 0 for the others. Zero
    // and above are taken as they stand.
    self->inFlightLimit = settings.maxFramesInFlight >= 0 ? settings.maxFramesInFlight
                          : self->driver == "offscreen"   ? 1
                                                          : 0;
    // The device is built with the context current and before UpdateSizes, which writes the
    // framebuffer size into it.
    self->gl = std::make_unique<GlDevice>();
    Renderer::Attach(self->gl.get());
    // Set before UpdateSizes, which copies it to Screen::fullScreen.
    self->isFullscreen = settings.fullscreen;
    self->UpdateSizes();
    float ddpi = 0;
    Screen::dpi =
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(self->window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0
            ? ddpi
            : 96.0f;
    const GlInfo& info = self->gl->info();
    Log::Info("video: " + self->driver + ", " + info.version + " on " + info.renderer + ", drawable " +
              std::to_string(self->pixelWidth) + "x" + std::to_string(self->pixelHeight) + ", vsync " +
              VsyncName(self->vsyncMode));
    return self;
}

// The device goes first, while its context still exists, then the context, then the window. The
// checks let this also run for a Window whose Create found no usable context.
Window::~Window() {
    if (gl) {
        Renderer::Detach(gl.get());
        gl.reset();
    }
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    windowAlive = false;
}

// Screen and the default framebuffer get pixels, not window units: an 800x600 window on a display
// scaled by 2 has a drawable of 1600x1200, and Screen::width is 1600. The picture on show no
// longer fits, so a redraw is owed.
void Window::UpdateSizes() {
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
    Screen::width = pixelWidth;
    Screen::height = pixelHeight;
    Screen::fullScreen = isFullscreen;
    gl->SetDefaultFramebufferSize(pixelWidth, pixelHeight);
    redrawOwed = true;
}

// Empties the event queue. The window updates its own state first, so the handler already sees the
// new sizes and focus; it also receives the quit and window events.
void Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quit = true;
                break;
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            // One resize can send several of these events; each rereads the sizes from SDL instead
            // of trusting the event's numbers.
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                UpdateSizes();
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                redrawOwed = true; // the system may have lost or scaled what the window showed
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused = false;
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Both press and release are withheld from the handler, so it never sees half a
            // keystroke. Ignoring repeats makes a held key toggle once.
            if (event.key.keysym.sym == SDLK_F11) {
                if (event.type == SDL_KEYDOWN && !event.key.repeat) ToggleFullscreen();
                continue; // the window's own key
            }
            break;
        default:
            break;
        }
        if (handler) handler(event);
    }
}

// The limit on frames in flight is applied after the swap, so it counts the frame just handed
// over.
void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window);
    gl->BoundFramesInFlight(inFlightLimit);
    gl->EndFrame();
}

void Window::EndFrameWithoutSwap() {
    gl->EndFrame();
}

// Call it after drawing and before SwapBuffers: the back buffer's contents are undefined after a
// swap.
Bitmap Window::ReadBackBuffer() {
    gl->BindDefaultFramebuffer();
    Bitmap pixels = gl->ReadPixels(0, 0, pixelWidth, pixelHeight);
    // The back buffer has no meaningful alpha: a screenshot is opaque.
    std::uint8_t* p = pixels.data();
    // Alpha is the fourth byte of each pixel: for a 2x1 picture n is 8, and bytes 3 and 7 are set.
    for (std::size_t i = 3, n = std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4; i < n; i += 4)
        p[i] = 255;
    return pixels;
}

Status Window::SaveScreenshot(const std::string& path) {
    Bitmap pixels = ReadBackBuffer();
    Status saved = pixels.SavePng(path);
    if (!saved) return Error{"screenshot: " + saved.error()};
    return {};
}

// The flag changes only once SDL has accepted the switch, so after an error the window's recorded
// mode and sizes stay as they were.
Status Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return Error{std::string("cannot ") + (on ? "enter" : "leave") + " fullscreen: " + SDL_GetError()};
    isFullscreen = on;
    UpdateSizes();
    return {};
}

// A key press has no caller to hand an error to, so a refused switch is logged and the game runs
// on.
void Window::ToggleFullscreen() {
    if (Status s = SetFullscreen(!isFullscreen); !s) Log::Warning(s.error());
}

// Takes window units, not pixels. The sizes are read back because the system may grant others than
// those asked for.
void Window::SetSize(int width, int height) {
    assert(width > 0 && height > 0);
    SDL_SetWindowSize(window, width, height);
    UpdateSizes();
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window, title.c_str());
}

} // namespace platform
