#include "platform/app/App.h"

#include "platform/app/FramePresenter.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Window.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputLog.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/net/WebRequest.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/os/SecureStorage.h"
#include "platform/os/Settings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIRenderer.h"

#include "platform/render/GlDevice.h"

#include <SDL.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace platform {
namespace {

std::vector<RenderPass>& RenderPasses() {
    static std::vector<RenderPass> passes;
    return passes;
}

long long skippedFrames = 0;
std::chrono::steady_clock::time_point runStart = std::chrono::steady_clock::now();
bool presentedLast = false;

/// VmRSS of /proc/self/status in kB (0 where it cannot be read).
long long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return 0;
}

/// Entries of /proc/self/fd, less the one the listing itself holds open.
long long OpenFiles() {
    std::error_code error;
    long long count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count > 0 ? count - 1 : 0;
}

extern "C" void OnTerminate(int) {
    Application::Quit();
}

} // namespace

void App::AddRenderPass(std::function<void()> pass, std::function<bool()> unchanged) {
    RenderPasses().push_back({std::move(pass), std::move(unchanged)});
}

long long App::framesSkipped() {
    return skippedFrames;
}

bool App::lastFramePresented() {
    return presentedLast;
}

double App::secondsRunning() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
}

std::string App::StatsLine(double seconds) {
    const GlLiveObjects gl = GlDevice::LiveObjects();
    char line[320];
    std::snprintf(line, sizeof line,
                  "stats: t %.0f frames %lld rss_kb %lld fds %lld gl buffers %lld textures %lld vertex_arrays %lld "
                  "programs %lld framebuffers %lld renderbuffers %lld",
                  seconds, static_cast<long long>(Time::frameCount()), ResidentKilobytes(), OpenFiles(), gl.buffers,
                  gl.textures, gl.vertexArrays, gl.programs, gl.framebuffers, gl.renderbuffers);
    return line;
}

int App::Run(const AppConfig& config, const std::function<Status()>& boot) {
    // A log that cannot be played is refused before anything starts; the message names the file.
    if (!config.replay.empty()) {
        if (Status opened = InputLog::StartReplay(config.replay, config.frames < 0); !opened) {
            std::fprintf(stderr, "zarn: %s\n", opened.error().c_str());
            return exitUsage;
        }
    }
    const bool replaying = !config.replay.empty();
    const bool emptyReplay = replaying && !InputLog::replaying();
    Application::isHeadless = config.headless;
    if (!config.dataDir.empty()) Paths::SetDataDir(config.dataDir);
    // The key that protects the saved password lives with the profile it protects.
    SecureStorage::SetKeyDirectory(Paths::persistentDataPath());

    struct LogGuard {
        ~LogGuard() {
            if (Status stopped = InputLog::Stop(); !stopped) Log::Error(stopped.error());
        }
    } logGuard;

    if (Status settings = Settings::Load(); !settings) {
        Log::Error(settings.error());
        return exitSetup;
    }
    if (Status store = PlayerPrefs::Open(Paths::prefsFile()); !store) {
        Log::Error(store.error());
        return exitSetup;
    }
    if (Status axes = Input::LoadDefaultAxes(); !axes) {
        Log::Error(axes.error());
        return exitSetup;
    }

    if (Status fonts = Font::LoadDefaults(); !fonts) {
        Log::Error(fonts.error());
        PlayerPrefs::Close();
        return exitSetup;
    }

    std::unique_ptr<Window> window;
    if (!config.noWindow) {
        WindowSettings ws;
        ws.width = config.width > 0 ? config.width : Settings::GetInt("windowWidth");
        ws.height = config.height > 0 ? config.height : Settings::GetInt("windowHeight");
        ws.fullscreen = config.fullscreen || (!config.headless && Settings::GetBool("fullscreen"));
        if (config.headless) {
            ws.videoDriver = "offscreen";
            ws.vsync = VsyncMode::Off;
        }
        Result<std::unique_ptr<Window>> made = Window::Create(ws);
        if (!made) {
            Log::Error("cannot open a window: " + made.error());
            PlayerPrefs::Close();
            return exitNoGraphics;
        }
        window = std::move(made).value();
        // A replay has the devices of its log (its first frame connects them), not those plugged in now.
        if (!replaying) {
            if (Status devices = InputEvents::OpenDevices(); !devices)
                Log::Warning("input devices: " + devices.error() + "; keyboard, mouse and touch still work");
        }
    }

    // Sound: the output device, or silence (headless runs are always silent).
    if (config.headless)
        Audio::OpenSilent();
    else
        Audio::Open();

    // An interrupted or terminated process still quits in order, so its last counters are written.
    std::signal(SIGINT, OnTerminate);
    std::signal(SIGTERM, OnTerminate);

    MainLoop::clock = config.headless ? MainLoop::Clock::Virtual : MainLoop::Clock::Real;
    runStart = std::chrono::steady_clock::now();
    double nextStats = 0; // the first line at the first frame, the warm-up's start
    MainLoop::pollEvents = [&] {
        Input::BeginFrame();
        WebRequest::PumpAll(); // web requests move on without ever blocking the frame
        if (window) {
            // A replay plays the log's events and leaves the live ones out; closing the window still quits.
            if (InputLog::replaying())
                window->PollEvents([](const SDL_Event&) {});
            else
                window->PollEvents([](const SDL_Event& e) { InputEvents::HandleEvent(e); });
            if (window->quitRequested()) MainLoop::RequestQuit();
        }
        InputLog::InjectFrame();
        if (config.inputPilot) config.inputPilot();
        if (config.statsEvery > 0) {
            const double now = secondsRunning();
            if (now >= nextStats) {
                std::fprintf(stderr, "%s\n", StatsLine(now).c_str());
                nextStats += config.statsEvery;
            }
        }
        if (Application::IsQuitRequested()) MainLoop::RequestQuit();
        Input::EndFrame(Time::unscaledDeltaTime());
        Audio::Update();
    };
    // The physics world exists once a scene has a body or collider; menus step nothing.
    MainLoop::physicsStep = [](float dt) {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Step(dt);
    };
    MainLoop::physicsCallbacks = [] {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->SendCallbacks();
    };
    skippedFrames = 0;
    presentedLast = false;
    std::unique_ptr<FramePresenter> presenter;
    if (window) {
        presenter = std::make_unique<FramePresenter>(*window, RenderPasses());
        // The screenshot is of the last frame: that frame is drawn even when it shows nothing new, since
        // the back buffer is undefined after a swap.
        auto screenshotDue = [&] {
            return !config.screenshot.empty() && Time::frameCount() == config.frames;
        };
        const bool drawNone = config.noDraw && config.headless;
        MainLoop::render = [&, screenshotDue, drawNone] {
            if (!drawNone || screenshotDue()) presenter->Render(screenshotDue());
        };
        MainLoop::present = [&, screenshotDue, drawNone] {
            const bool shoot = screenshotDue();
            if (drawNone && !shoot) return;
            presenter->Present([&] {
                if (!shoot) return;
                if (Status shot = window->SaveScreenshot(config.screenshot); !shot) Log::Error(shot.error());
            });
            skippedFrames = presenter->framesSkipped();
            presentedLast = presenter->lastFramePresented();
            // the main loop paces the frames after this
        };
    }

    int code = exitOk;
    Status recording;
    if (!config.inputLog.empty()) recording = InputLog::StartRecording(config.inputLog);
    if (!recording) {
        Log::Error(recording.error());
        code = exitSetup;
    } else if (Status booted = boot(); !booted) {
        Log::Error(booted.error());
        code = exitSetup;
    } else {
        // A log without frames has nothing to play: the run ends at once, in order.
        MainLoop::Run(emptyReplay ? 0 : config.frames);
        if (!InputLog::error().empty()) {
            std::fprintf(stderr, "zarn: %s\n", InputLog::error().c_str());
            code = exitUsage;
        }
    }
    if (Status stopped = InputLog::Stop(); !stopped) Log::Error(stopped.error());
    if (config.statsEvery > 0)
        std::fprintf(stderr, "%s\n", StatsLine(secondsRunning()).c_str());

    MainLoop::Reset();
    WebRequest::AbortAll();
    PhysicsWorld::Reset();
    Audio::Close();
    presenter.reset();
    RenderPasses().clear();
    if (window) {
        UIRenderer::ReleaseGpuResources();
        InputEvents::CloseDevices();
    }
    window.reset();
    PlayerPrefs::Close();
    return code;
}

} // namespace platform
