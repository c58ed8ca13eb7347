// The window every drawing benchmark measures in: 1280x720, vsync off, offscreen unless SDL_VIDEODRIVER
// names another driver. A machine without GL ends the benchmark with the reason. Also the process CPU
// clock the drawing benchmarks report (software GL rasterises on threads of its own).
#pragma once

#include "platform/app/Window.h"
#include "platform/ui/Font.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace zarn::bench {

inline std::unique_ptr<platform::Window> OpenOffscreenWindow() {
    platform::WindowSettings settings;
    settings.vsync = platform::VsyncMode::Off;
    settings.videoDriver = std::getenv("SDL_VIDEODRIVER") ? "" : "offscreen";
    auto made = platform::Window::Create(settings);
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        std::exit(1);
    }
    return std::move(*made);
}

/// The window opened once for the whole run, with the UI fonts loaded (their absence ends the run).
inline platform::Window& SharedWindowWithFonts() {
    static std::unique_ptr<platform::Window> window = [] {
        std::unique_ptr<platform::Window> made = OpenOffscreenWindow();
        if (!platform::Font::LoadDefaults().ok()) {
            std::fprintf(stderr, "the UI fonts are needed\n");
            std::exit(1);
        }
        return made;
    }();
    return *window;
}

/// CPU seconds used by the whole process so far, all threads.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace zarn::bench
