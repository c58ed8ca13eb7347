// App: the program around the main loop. It sets up the folders, settings, the preferences store, the
// window (offscreen when headless), input and the loop's hooks, lets the game boot its first scene, runs
// the frames and tears everything down in order.
#pragma once

#include "platform/core/Result.h"

#include <functional>
#include <string>

namespace platform {

struct AppConfig {
    bool headless = false;     ///< offscreen rendering and the virtual clock
    int frames = -1;           ///< quit in order after this many frames (-1: run until the player quits)
    std::string screenshot;    ///< write a PNG of the last frame here (with frames)
    std::string dataDir;       ///< the profile folder ("" = the default)
    int width = 0, height = 0; ///< window size; 0 = the settings' size
    bool fullscreen = false;
    bool noWindow = false; ///< no window and no GL at all (tools that only need the loop)
    std::string inputLog;  ///< record every frame's time, input and game channels into this file
    std::string replay;    ///< play this input log back instead of the live input and clock
    /// Headless: draw only the screenshot's frame (long bot runs and tests; the rules run as always).
    bool noDraw = false;
    /// Called once a frame after the window's events and before the frame's input is final: a player made
    /// of code (the tour) presses its keys and buttons here through Input::Inject*, as a device would.
    std::function<void()> inputPilot;
    /// Above 0: every this many seconds of real time (and once at the end) a line on standard error with
    /// the process's resident memory, open files and live GL objects (see StatsLine).
    double statsEvery = 0;
};

/// Process exit codes of Run.
enum AppExit : int {
    exitOk = 0,
    exitUsage = 2,          ///< bad command line (also a sandbox, map or car that does not exist), or an
                            ///< input log that cannot be played or written
    exitSetup = 3,          ///< the game's installed files (content, defaults, fonts) are missing or damaged
    exitNoGraphics = 4,     ///< no display, or no OpenGL 3.3 core / ES 3.0 context could be made
    exitProfile = 5,        ///< the profile folder or its store cannot be written, or the store is damaged
    exitAlreadyRunning = 6, ///< another running game holds the same profile folder
    exitSettings = 7,       ///< the user's settings file or a ZARN_ variable holds an unusable value
};

class App {
public:
    /// Runs the program: set-up, then `boot` (registers scenes and asks for the first one; an error stops
    /// start-up with its message and exitUsage: it is what the command line asked for that cannot be had),
    /// the frames, the orderly quit, tear-down. Returns an AppExit code. `loadFiles` reads the game's own
    /// files after the profile is open and before any window opens; its error is told as a damaged
    /// installation.
    static int Run(const AppConfig& config, const std::function<Status()>& boot,
                   const std::function<Status()>& loadFiles = {});

    /// Extra render passes drawn each frame after the 3D cameras, in order, before the canvases.
    /// `unchanged` says the pass would draw what it drew in the last presented frame; without it, every
    /// frame is drawn and swapped while the pass is registered (see FramePresenter).
    static void AddRenderPass(std::function<void()> pass, std::function<bool()> unchanged = {});

    /// Frames of the current (or last) Run neither drawn nor swapped because the window already showed
    /// their picture (the loop kept its pace; rules, input and routines ran as usual).
    static long long framesSkipped();
    /// Whether the last frame was drawn and swapped.
    static bool lastFramePresented();
    /// "stats: t 60 frames 3600 rss_kb 81234 fds 12 gl buffers 40 textures 120 vertex_arrays 20 programs 9
    /// framebuffers 2 renderbuffers 1": real seconds since the run began, frames run, the resident set
    /// (VmRSS), the open file descriptors and the live GL objects (zero without a window).
    static std::string StatsLine(double seconds);
    /// Real seconds since the current (or last) Run began.
    static double secondsRunning();
};

} // namespace platform
