#include "platform/app/App.h"

#include "platform/app/FramePresenter.h"
#include "platform/app/MainLoop.h"
#include "platform/app/StartupFailure.h"
#include "platform/app/Window.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputLog.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ProfileLock.h"
#include "platform/net/WebAddress.h"
#include "platform/net/WebRequest.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/os/SecureStorage.h"
#include "platform/os/Settings.h"
#include "platform/os/StartupNotices.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIRenderer.h"

#include "platform/render/GlDevice.h"

#include <SDL.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/statvfs.h>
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

/// A server address that cannot serve is no reason to stop: the game plays offline (records wait in the
/// kept-scores queue) and says so once, here and on the menu's toast.
void TellUnusableWebAddress() {
    const std::string address = Settings::GetString("webBaseAddress");
    const Status usable = CheckWebAddress(address);
    if (usable) return;
    Log::Warning("The server address \"" + address + "\" " + usable.error() +
                 ". It is the webBaseAddress setting, from " + Settings::SourceOf("webBaseAddress") +
                 ". The game plays offline: records are kept and sent once the address is corrected there.");
    StartupNotices::Add("Server address unusable: playing offline");
}

StartupFailure FontFailure(const std::string& detail) {
    return {exitSetup, "A font Zarn draws its text with is missing.", startupStoppedUnchanged,
            "Install the DejaVu fonts (Debian and Ubuntu: sudo apt install fonts-dejavu-core), or reinstall "
            "Zarn.",
            detail};
}

StartupFailure SettingsFailure(const std::string& detail) {
    switch (Settings::lastFailure()) {
    case Settings::Layer::User:
        return {exitSettings, "Your settings file cannot be used: it is not valid or holds a wrong value.",
                startupStoppedUnchanged,
                "Correct the file named below, or move it away to start with the default settings.", detail};
    case Settings::Layer::Environment:
        return {exitSettings, "A ZARN_ setting in the environment holds a value Zarn cannot use.",
                startupStoppedUnchanged, "Correct the variable named below, or unset it.", detail};
    case Settings::Layer::Defaults:
    case Settings::Layer::None:
        break;
    }
    // The whole content folder missing says more than its first missing file.
    const std::string content = Paths::contentPath();
    std::error_code error;
    if (!std::filesystem::is_directory(content, error))
        return DamagedInstallation("the content folder " + content + " does not exist (" + detail + ")");
    return DamagedInstallation(detail);
}

/// The profile folder, its lock and the preferences store, proved writable: the game never plays on
/// without saving. exitOk when all is well.
StartupFailure OpenProfile() {
    const std::string folder = Paths::persistentDataPath();
    const std::string store = Paths::prefsFile();
    const std::string chooseAnother = "choose another profile folder with --data-dir DIR";
    auto notWritable = [&](const std::string& detail) {
        // A full disk also shows as an I/O error or a file that cannot be made: the free space tells.
        struct statvfs space {};
        if (statvfs(folder.c_str(), &space) == 0 &&
            std::uint64_t(space.f_bavail) * space.f_frsize < 64 * 1024)
            return StartupFailure{exitProfile,
                                  "The disk that holds your profile folder " + folder + " is full.",
                                  "The game stopped rather than play without saving.",
                                  "Free some space on that disk, or " + chooseAnother + ".", detail};
        return StartupFailure{
            exitProfile,
            "Zarn cannot write to its profile folder " + folder + ", so it could not save your progress.",
            "The game stopped rather than play without saving.",
            "Make the folder and its prefs.sqlite writable for your user (or move the profile "
            "off a read-only disk), or " +
                chooseAnother + ".",
            detail};
    };
    auto diskFull = [&](const std::string& detail) {
        return StartupFailure{exitProfile, "The disk that holds your profile folder " + folder + " is full.",
                              "The game stopped rather than play without saving.",
                              "Free some space on that disk, or " + chooseAnother + ".", detail};
    };
    auto heldByAnother = [&](const std::string& detail) {
        return StartupFailure{exitProfile, "Another program is holding your profile " + store + ".",
                              "The game stopped rather than play without saving.",
                              "Close the program that has the file open (a database browser, a backup tool), "
                              "then start Zarn again.",
                              detail};
    };
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return notWritable("cannot create " + folder + ": " + error.message());

    bool inUse = false;
    if (Status locked = ProfileLock::Acquire(folder, inUse); !locked) {
        if (!inUse) return notWritable(locked.error());
        return {
            exitAlreadyRunning, "Zarn is already running with the profile " + folder + ".",
            "This second copy stopped, so that the two do not overwrite each other's progress.",
            "Switch to the game that is already open (or quit it first). To run a second game anyway, give "
            "it a profile of its own with --data-dir DIR.",
            locked.error()};
    }

    if (Status opened = PlayerPrefs::Open(store); !opened) {
        switch (PlayerPrefs::openFailure()) {
        case StoreError::Cause::Damaged:
            // Never replaced or repaired here: the file may still hold the player's progress for a tool (or
            // a newer version of the game) to read. The player decides.
            return {exitProfile,
                    "Your profile " + store + " is damaged: it cannot be read as a Zarn profile.",
                    "The game stopped and left the file exactly as it is, so nothing more of it is lost.",
                    "Keep a copy of the file. To start a new profile, move it away (for example rename it "
                    "prefs.sqlite.broken) or put back a backup; or " +
                        chooseAnother + ".",
                    opened.error()};
        case StoreError::Cause::Full:
            return diskFull(opened.error());
        case StoreError::Cause::Busy:
            return heldByAnother(opened.error());
        case StoreError::Cause::ReadOnly:
        case StoreError::Cause::Other:
            return notWritable(opened.error());
        }
    }
    StoreError::Cause cause = StoreError::Cause::Other;
    const Status writable = PlayerPrefs::CheckWritable(cause);
    if (writable) return {};
    switch (cause) {
    case StoreError::Cause::Full:
        return diskFull(writable.error());
    case StoreError::Cause::Busy:
        return heldByAnother(writable.error());
    case StoreError::Cause::Damaged:
    case StoreError::Cause::ReadOnly:
    case StoreError::Cause::Other:
        break;
    }
    return notWritable(writable.error());
}

StartupFailure GraphicsFailure(const std::string& detail, bool headless) {
    if (Window::lastFailure() == Window::Failure::NoVideo && headless)
        return {exitNoGraphics, "Zarn could not start its offscreen drawing, which headless runs use.",
                startupStoppedUnchanged,
                "Install the EGL libraries of your graphics driver (Debian and Ubuntu: libegl1 and "
                "libegl-mesa0).",
                "cannot open a window: " + detail};
    if (Window::lastFailure() == Window::Failure::NoVideo)
        return {
            exitNoGraphics, "Zarn found no display to open its window on (no X11 or Wayland session).",
            startupStoppedUnchanged,
            "Start the game from a desktop session (check DISPLAY or WAYLAND_DISPLAY). To run it without a "
            "display, use --headless.",
            "cannot open a window: " + detail};
    const std::string& offered = Window::offeredGl();
    return {exitNoGraphics,
            "Your graphics driver offers " + (offered.empty() ? std::string("no OpenGL at all") : offered) +
                ", but Zarn needs OpenGL 3.3 or OpenGL ES 3.0 to draw.",
            startupStoppedUnchanged,
            "Update the graphics driver (Debian and Ubuntu: the Mesa packages, or your card maker's driver). "
            "As a last resort, LIBGL_ALWAYS_SOFTWARE=1 zarn draws in software (slowly).",
            "cannot open a window: " + detail};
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

int App::Run(const AppConfig& config, const std::function<Status()>& boot,
             const std::function<Status()>& loadFiles) {
    // A log that cannot be played is refused before anything starts; the message names the file.
    if (!config.replay.empty()) {
        if (Status opened = InputLog::StartReplay(config.replay, config.frames < 0); !opened) {
            std::fprintf(stderr, "zarn: %s\n", opened.error().c_str());
            return exitUsage;
        }
    }
    // An interrupted or terminated process still quits in order, so its last counters are written; a
    // signal during set-up is kept until the first frame.
    std::signal(SIGINT, OnTerminate);
    std::signal(SIGTERM, OnTerminate);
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
    // A fatal failure at start goes to stderr, and to a message box unless the run is headless.
    const bool boxes = !config.headless;
    auto fail = [&](const StartupFailure& failure) {
        PlayerPrefs::Close();
        ProfileLock::Release();
        return ReportStartupFailure(failure, boxes);
    };

    if (Status settings = Settings::Load(); !settings) return fail(SettingsFailure(settings.error()));
    TellUnusableWebAddress();
    if (StartupFailure profile = OpenProfile(); profile.exitCode != exitOk) return fail(profile);
    if (Status axes = Input::LoadDefaultAxes(); !axes) return fail(DamagedInstallation(axes.error()));
    if (Status fonts = Font::LoadDefaults(); !fonts) return fail(FontFailure(fonts.error()));
    if (loadFiles)
        if (Status files = loadFiles(); !files) return fail(DamagedInstallation(files.error()));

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
        if (!made) return fail(GraphicsFailure(made.error(), config.headless));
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
        code = exitUsage;
    } else if (Status booted = boot(); !booted) {
        // The game's files were read by loadFiles: what boot refuses is what the command line asked for
        // (a sandbox, map or car that does not exist).
        Log::Error(booted.error());
        code = exitUsage;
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
    ProfileLock::Release();
    return code;
}

} // namespace platform
